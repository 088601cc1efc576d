/*
 * Fills the host's shared table model with one read-only row per section and installs a
 * double-click action that selects that row's section in the tree. Offsets are computed here by
 * adding up the section sizes in order, starting after the header.
 */
#include "app/gui/DatabaseSummary.h"
#include "gui/ViewHost.h"
#include "db/GraphicDB.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

QStandardItem* cell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

QString hex(quint64 value, int digits) {
    // Upper-case hex, zero-padded to at least `digits` and never cut, so hex(0x1A2, 8) is
    // 000001A2.
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

} // namespace

void DatabaseSummary::ShowDatabaseSummary(ViewHost& host) {
    QStandardItemModel* model = host.viewModel();
    model->setHorizontalHeaderLabels({QStringLiteral("Section"), QStringLiteral("Offset (hex)"),
                                      QStringLiteral("Size (hex)"), QStringLiteral("Elements (hex)")});
    host.acView()->verticalHeader()->setDefaultSectionSize(20);
    GraphicDB& db = host.database();
    // Sections are taken as lying end to end after the header: sizes 0x100 and 0x40 put the second
    // section at DbHeader::Size + 0x100.
    quint64 offset = DbHeader::Size;
    for (int i = 0; i < db.GetSectionCount(); ++i) {
        DbSectionInfo info;
        db.GetSectionInfo(i, info);
        model->appendRow({cell(QString::fromLatin1(info.name)), cell(hex(offset, 8)), cell(hex(info.size, 8)),
                          cell(hex(uint32_t(info.count), 4))});
        offset += info.size;
    }
    // Every column sorts on its text, so numbers compare by their digits.
    model->setSortRole(Qt::DisplayRole);
    // Indicator -1 keeps the file order until a header is clicked; fixed-width, zero-padded hex
    // makes text order match number order for values that fit the width.
    host.acView()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    host.acView()->setSortingEnabled(true);
    host.setDoubleClickAction([&host] { SelectSummarySection(host); });
}

void DatabaseSummary::SelectSummarySection(ViewHost& host) {
    const int row = host.cursorRow();
    if (row < 0)
        return;
    // The section name comes from column 0 of the cursor row itself, so the right section is
    // chosen after sorting too.
    host.SelectSectionNode(host.viewModel()->item(row, 0)->text().toLatin1());
}
