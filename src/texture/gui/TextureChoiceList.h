#pragma once
#include <QElapsedTimer>
#include <QListView>

// The texture drop list. Typing finds a texture by the start of its line
// (its number, "0021") as any list does, and otherwise by any part of it
// ("DXT5", "64x32"), which is how theme makers look for a texture they
// know by its type or size.
class TextureChoiceList : public QListView {
    Q_OBJECT
  public:
    using QListView::QListView;

    void keyboardSearch(const QString& search) override;

  private:
    // The next row from `start` on (wrapping) whose text matches, or -1.
    int Find(int start, Qt::MatchFlags how) const;

    QString m_typed;
    QElapsedTimer m_sinceKey;
};
