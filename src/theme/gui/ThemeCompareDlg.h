#pragma once
#include "theme/ThemeDiff.h"

#include <QDialog>

class DbStore;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The differences between the open database and another, as a tree:
// section, element, field. A texture element shows its old and new
// pictures and where they differ; a double click on an element of the open
// database asks to go to it.
class ThemeCompareDlg : public QDialog {
    Q_OBJECT
  public:
    // `before` is the open database; both must outlive the dialog.
    ThemeCompareDlg(const DbStore& before, const DbStore& after, const QString& otherName,
                    QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    const ThemeDiff& diff() const { return m_diff; }
    // The pictures shown for the current item (old, new, difference); null when none.
    QImage shownPicture(int which) const;

  signals:
    // An element of the open database's section `sectionName`.
    void elementActivated(const QByteArray& sectionName, int element);

  private:
    void fill();
    void showPictures(QTreeWidgetItem* item);
    void activate(QTreeWidgetItem* item);

    const DbStore& m_before;
    const DbStore& m_after;
    ThemeDiff m_diff;
    QTreeWidget* m_tree;
    QLabel* m_pictures[3];
    QImage m_shown[3];
};
