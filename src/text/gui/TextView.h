#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"
#include "font/TextLayout.h"
#include "text/gui/TextPreview.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>

class QStandardItem;
class QStandardItemModel;

// The texts of a TEXT section as a list (index, text, the FONT elements that
// draw the whole text), edited in place, with a preview of the selected text
// in the unit's glyphs under it. An accepted edit, whether typed or made by
// search and replace, is stored at once as a complete new record, so each
// one can be undone. The filter word "missing" keeps the texts some FONT
// element cannot draw.
class TextView : public SectionView {
  public:
    // Marks the Text cells of this view with their section, so edits of
    // cells that belong to another view's list are never taken for texts.
    static constexpr int SectionRole = Qt::UserRole + 0x5445;
    static constexpr int FontsColumn = 2;
    static inline const QString MissingWord = QStringLiteral("missing");

    ~TextView() override;

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Modify();
    void SearchReplace();
    void ExportTexts();
    void ImportTexts();

    // The preview under the list; null until the view is first shown.
    TextPreview* preview() const { return m_preview; }

  private:
    // The one message after an import that met problems, one a line under `heading`.
    static QString ProblemSummary(const QString& heading, const QStringList& problems);
    bool CarriesPo();
    // What the status line calls an import and its problems.
    struct ImportWords {
        const char* kind;
        const char* one;
        const char* many;
        const char* problems;
    };
    // Runs an import of the texts as one history step, then says in the
    // status bar what it changed, builds the list anew and names the problems.
    void RunImport(const std::function<bool(QString& error, QStringList& problems)>& import,
                   const ImportWords& words, const QString& heading);
    void Build(int element);
    void ExportPo(const QString& path);
    void ImportPo(const QString& path);
    void LoadFonts();
    void MarkFonts(int row);
    void RefreshFonts();
    void ShowPreview();
    void Rebuild();
    void Connect();
    void MoveCursor(int element);
    void StoreEditedText(QStandardItem* item);
    void WatchModel(QStandardItemModel* model);

    ViewHost* m_host = nullptr;
    int m_section = -1;
    bool m_building = false;
    QPointer<QStandardItemModel> m_watched;
    QMetaObject::Connection m_itemChanged;
    QMetaObject::Connection m_historyChanged;
    QPointer<TextPreview> m_preview;
    QList<int> m_fonts; // FONT elements, in order
    QList<TextLayout> m_layouts;
};
