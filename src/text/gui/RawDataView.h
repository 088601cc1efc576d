#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"
#include "text/RawDataJob.h"

#include <QList>
#include <QObject>
#include <memory>

class QMenu;

// A RAWD section node lists the section's elements; an element node lists
// the entries of that archive, several of which can be selected for export
// to or import from files in a chosen folder.
class RawDataView : public SectionView {
  public:
    // Column 0 of each entry row carries the entry index under this role.
    static constexpr int EntryRole = Qt::UserRole + 0x454E; // apart from the element role the rows also carry
    // Marks rows of this view's entry list, so selection changes in another
    // view's list are never taken for entry selections.

    void Show(ViewHost& host, bool changed, int section, int element) override;

    void Export();
    void Import();
    // The work after the folder selection; failed entries ask OK / Cancel.
    void ExportTo(const QString& folder, const QList<int>& entries);
    void ImportFrom(const QString& folder, const QList<int>& entries);
    void SelectAll();
    // The entry indices of the selected rows, in row order.
    QList<int> SelectedEntries() const;

  private:
    void BuildElementList();
    void BuildEntryList();
    void PrepareList(const QStringList& headings, const QList<int>& widths, bool multiple);
    void EntrySelectionChanged();
    void BuildMenu(QMenu& menu);
    void UnderConstruction();
    // Asks for the folder, then runs the job on the selected entries.
    void Transfer(bool exporting);
    void RunJob(bool exporting, const QString& folder, const QList<int>& entries);
    // "Import done." / "Export done.", with the count of skipped entries when there were any.
    static QString DoneMessage(bool exporting, const RawDataJob::Result& result);
    bool ShowsEntries() const;

    ViewHost* m_host = nullptr;
    int m_section = -1;
    int m_element = -1;
    bool m_shown = false;
    std::unique_ptr<QObject> m_connections;
};
