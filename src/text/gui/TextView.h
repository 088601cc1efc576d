#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"

#include <QMetaObject>
#include <QPointer>

class QStandardItem;
class QStandardItemModel;

// The texts of a TEXT section as a two-column list (index, text), edited in
// place. An accepted edit, whether typed or made by search and replace, is
// stored at once as a complete new record, so each one can be undone.
class TextView : public SectionView {
public:
    // Marks the Text cells of this view with their section, so edits of
    // cells that belong to another view's list are never taken for texts.
    static constexpr int SectionRole = Qt::UserRole + 0x5445;


    ~TextView() override;

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Modify();
    void SearchReplace();
    void ExportTexts();
    void ImportTexts();

private:
    // The one message after an import that met problems, "line N: ..." each.
    static QString ProblemSummary(const QString& path, const QStringList& problems);
    void Build(int element);
    void Connect();
    void MoveCursor(int element);
    void StoreEditedText(QStandardItem* item);
    void WatchModel(QStandardItemModel* model);

    ViewHost* m_host = nullptr;
    int m_section = -1;
    bool m_building = false;
    QPointer<QStandardItemModel> m_watched;
    QMetaObject::Connection m_itemChanged;
};
