/*
 * Shows one BFNT section in the host's table: without an element, a list of its base fonts with
 * height, baseline, Unicode page and count of defined characters; with one, a grid of decoded
 * glyphs, GlyphColumns per row. Show stores the host, section and element and calls Build, which
 * resets the view, wires the export, import and modify buttons and the zoom keys, then fills the
 * grid and sizes its cells. A single cell delegate shared by every view draws the glyphs, and its
 * scale is the zoom. Export and import go through FontStripFile; Modify runs ChangeFontDlg and
 * stores its strip. The grid is rebuilt after a successful import or store.
 */
#include "font/gui/BaseFontView.h"
#include "db/GraphicDB.h"
#include "font/BfntRecord.h"
#include "font/FontStripFile.h"
#include "font/FontRecord.h"
#include "font/gui/ChangeFontDlg.h"
#include "font/gui/GlyphCellDelegate.h"
#include "gui/ViewDialogs.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// A function-local static: one delegate serves every BaseFontView, so the zoom scale carries over
// between elements and views.
GlyphCellDelegate& GlyphDisplay() {
    static GlyphCellDelegate display;
    return display;
}
constexpr int CellMargin = 6; // around the enlarged glyph, inside its cell
} // namespace

void BaseFontView::Show(ViewHost& host, bool changed, int section, int element) {
    // Every Show rebuilds the whole view, whatever this flag says.
    Q_UNUSED(changed);
    m_host = &host;
    m_section = section;
    m_element = element;
    Build();
}

void BaseFontView::Build() {
    // The section list may have been on show in the same section: start clean.
    m_host->ResetView();
    // A negative element stands for the section node itself.
    if (m_element < 0)
        return BuildSectionList();
    QStandardItemModel* model = m_host->viewModel();
    QTableView* view = m_host->acView();
    for (QPushButton* b : {m_host->btExport(), m_host->btImport(), m_host->btModify()})
        b->setEnabled(true);
    QStringList headings{QString()};
    QList<int> widths{15};
    for (int c = 0; c < GlyphColumns; ++c) {
        headings.append(QString::asprintf("%02X", c));
        widths.append(20);
        // Column 0 holds the row label, so glyph column c is model column c + 1.
        view->setItemDelegateForColumn(c + 1, &GlyphDisplay());
    }
    model->setHorizontalHeaderLabels(headings);
    Q_UNUSED(widths);
    // A starting height only; ApplyCellSizes sets the real one at the end of Build.
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The zoom keys are bound before filling, so they work even on an empty element.
    BindZoom();
    m_host->setButtonAction(m_host->btExport(), [this] { Export(); });
    m_host->setButtonAction(m_host->btImport(), [this] { Import(); });
    m_host->setButtonAction(m_host->btModify(), [this] { Modify(); });
    // An empty element is not filled: the grid keeps only its headings, and GlyphBox falls back to
    // 8 by 8.
    const BfntRecord record(m_host->database().GetElement(m_section, m_element));
    if (!record.isEmpty())
        Fill(record);
    // Must be set before ApplyCellSizes, which sizes the cells from it.
    m_glyphSize = GlyphBox(record);
    ApplyCellSizes();
}

// The biggest glyph of the font: the cells grow with it and with the zoom.
QSize BaseFontView::GlyphBox(const BfntRecord& record) {
    // Without a readable header no size can be taken, so a default 8 by 8 box keeps the cells
    // usable.
    if (record.isEmpty() || !record.hasHeader())
        return {8, 8};
    // The width never drops below 1, even when no character info can be read.
    int width = 1;
    for (int c = 0; c < BfntRecord::SlotCount; ++c)
        if (const auto info = record.charInfo(c))
            width = qMax(width, info->width);
    // Example: a widest glyph of 9 texels and a height of 14 give 9 by 14.
    return {width, qMax(1, record.characterHeight())};
}

void BaseFontView::ApplyCellSizes() {
    QTableView* view = m_host->acView();
    const int scale = GlyphDisplay().scale();
    // Example: height 14 at scale 2 gives 14 × 2 + 6 = 34 rows; small glyphs still get at least
    // 20.
    view->verticalHeader()->setDefaultSectionSize(qMax(20, m_glyphSize.height() * scale + CellMargin));
    // The label column is wide enough for a two-digit hex label plus the margins.
    view->setColumnWidth(0, view->fontMetrics().horizontalAdvance(QStringLiteral("F0")) + 2 * CellMargin);
    // Example: width 9 at scale 2 gives 9 × 2 + 6 = 24, above the 22 minimum.
    const int cell = qMax(22, m_glyphSize.width() * scale + CellMargin);
    for (int c = 1; c <= GlyphColumns; ++c)
        view->setColumnWidth(c, cell);
}

void BaseFontView::Zoom(int step) {
    // Acts only while an element's grid is on show with the shared delegate; over the section list
    // it does nothing.
    if (!m_host || m_element < 0 || m_host->acView()->itemDelegateForColumn(1) != &GlyphDisplay())
        return;
    // The scale belongs to the shared delegate, so the change reaches every view that uses it.
    GlyphDisplay().setScale(GlyphDisplay().scale() + step);
    ApplyCellSizes();
    m_host->acView()->viewport()->update();
}

int BaseFontView::zoom() const {
    return GlyphDisplay().scale();
}

void BaseFontView::ZoomActual() {
    // The step brings the scale back to 1: at scale 4 it is -3.
    Zoom(1 - GlyphDisplay().scale());
}

void BaseFontView::ZoomToFit() {
    if (!m_host || m_element < 0)
        return;
    QTableView* view = m_host->acView();
    // The room left for the glyph columns once the label column is taken away.
    const int room = view->viewport()->width() - view->columnWidth(0);
    // Example: room 800 over 16 columns is 50, minus the margin 44, divided by a 9-texel glyph
    // gives scale 4.
    const int perGlyph = (room / GlyphColumns - CellMargin) / qMax(1, m_glyphSize.width());
    // The wanted scale is clamped to the delegate's range and then passed to Zoom as a step from
    // the current scale.
    Zoom(qBound(GlyphCellDelegate::MinScale, perGlyph, GlyphCellDelegate::MaxScale) - GlyphDisplay().scale());
}

// Ctrl+wheel, Ctrl++ and Ctrl+- over the glyph table enlarge or shrink the glyphs.
void BaseFontView::BindZoom() {
    QTableView* view = m_host->acView();
    // The handler is bound again on each Build, so wheel zoom reaches the view that built last.
    GlyphDisplay().setZoomHandler([this](int step) { Zoom(step); });
    // The shortcuts are made again only when there are none, when the first has been deleted (its
    // QPointer is null) or when they belong to another table; otherwise repeated Builds would
    // stack duplicates.
    if (m_zoomKeys.isEmpty() || !m_zoomKeys.first() || m_zoomKeys.first()->parent() != view) {
        for (const QPointer<QShortcut>& key : std::as_const(m_zoomKeys))
            delete key.data();
        m_zoomKeys.clear();
        GlyphDisplay().watch(view->viewport());
        const QList<QPair<QKeySequence, int>> keys{{QKeySequence::ZoomIn, 1},
                                                   {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                                                   {QKeySequence::ZoomOut, -1}};
        for (const auto& [sequence, step] : keys) {
            // The shortcut fires only while the focus is in the table or one of its children.
            auto* key = new QShortcut(sequence, view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            // With the view as context the connection ends with the view, and the step is captured
            // by value for each key.
            QObject::connect(key, &QShortcut::activated, view, [this, step = step] { Zoom(step); });
            m_zoomKeys.append(key);
        }
        // The same keys as every zoomable picture: fit and 1:1.
        auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), view, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
        QObject::connect(fit, &QShortcut::activated, view, [this] { ZoomToFit(); });
        auto* actual = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_1), view, nullptr, nullptr,
                                     Qt::WidgetWithChildrenShortcut);
        QObject::connect(actual, &QShortcut::activated, view, [this] { ZoomActual(); });
        // Fit and 1:1 go into the same list, so the next rebuild of the keys deletes all five.
        m_zoomKeys.append(fit);
        m_zoomKeys.append(actual);
    }
}

// The section node: one row per base font with its size and the Unicode
// page the font table gives it, so the right font is found without opening each.
void BaseFontView::BuildSectionList() {
    QStandardItemModel* model = m_host->viewModel();
    model->setHorizontalHeaderLabels({QStringLiteral("# (hex)"), QStringLiteral("Description"),
                                      QStringLiteral("Height"), QStringLiteral("Baseline"),
                                      QStringLiteral("Unicode page"), QStringLiteral("Characters")});
    const GraphicDB& db = m_host->database();
    // Each element index gets a row; empty or headerless elements show only their number and
    // description.
    const int count = db.GetElementCount(m_section);
    for (int i = 0; i < count; ++i) {
        auto* index = new QStandardItem(QString::asprintf("%04X", i));
        // The element number is kept as data beside its hex text.
        index->setData(i, Qt::UserRole);
        QList<QStandardItem*> row{index, new QStandardItem(QStringLiteral("Base font parameters"))};
        const BfntRecord record(db.GetElement(m_section, i));
        if (!record.isEmpty() && record.hasHeader()) {
            int defined = 0;
            for (int c = 0; c < BfntRecord::SlotCount; ++c)
                defined += record.isDefined(c) ? 1 : 0;
            const int page = FontRecord::FindUnicodeHighByte(db, i);
            row.append(new QStandardItem(QString::number(record.characterHeight())));
            row.append(new QStandardItem(QString::number(record.baseline())));
            row.append(
                new QStandardItem(QString::asprintf("%02X (U+%04X-U+%04X)", page >> 8, page, page + 0xFF)));
            row.append(new QStandardItem(QString::number(defined)));
        }
        for (QStandardItem* item : row)
            item->setEditable(false);
        model->appendRow(row);
    }
    m_host->setColumnWidths({100, 400, 100, 100, 200, 100});
    m_host->setDoubleClickAction([this] { m_host->SelectListedElementNode(); });
}

void BaseFontView::Fill(const BfntRecord& record) {
    QStandardItemModel* model = m_host->viewModel();
    // The same text serves as the tooltip of each row label and of each damaged cell.
    const QString damage = DamageText(record, m_element);
    // Damage that no single character explains (header, table) marks every cell.
    const bool whole = !damage.isEmpty() && record.damagedSlots().isEmpty();
    // Example: row 2, column 5 holds slot 2 × 16 + 5 = 0x25.
    for (int r = 0; r < BfntRecord::SlotCount / GlyphColumns; ++r) {
        QList<QStandardItem*> row;
        // Each row is labelled with the hex value of its first slot, e.g. "20".
        auto* first = new QStandardItem(QString::asprintf("%02X", r * GlyphColumns));
        first->setToolTip(damage);
        row.append(first);
        for (int c = 0; c < GlyphColumns; ++c) {
            const int slot = r * GlyphColumns + c;
            auto* cell = new QStandardItem;
            // Damaged cells get the red cross and are never decoded.
            if (whole || record.isDamaged(slot)) {
                cell->setData(DamagedMark(), Qt::DecorationRole);
                cell->setToolTip(damage);
            } else {
                cell->setData(record.decodeGlyph(slot, Qt::black), Qt::DecorationRole);
            }
            cell->setEditable(false);
            row.append(cell);
        }
        first->setEditable(false);
        model->appendRow(row);
    }
}

QString BaseFontView::DamageText(const BfntRecord& record, int element) {
    // A sound record gives an empty text, which Fill reads as no damage at all.
    if (!record.isDamaged())
        return {};
    const QString name = QString::asprintf("BFNT%04X", element);
    // The checks go from the whole record to single characters: header first, then the table, then
    // the slots.
    if (!record.hasHeader())
        return name + QStringLiteral(" is damaged: the element is too short for a base font header.");
    const QList<int> damaged = record.damagedSlots();
    if (damaged.isEmpty())
        return name + QStringLiteral(" is damaged: its character table lies outside the element.");
    QStringList slotNames;
    for (int slot : damaged)
        slotNames.append(QString::asprintf("%02X", slot));
    return name + QStringLiteral(" is damaged: the glyphs of characters %1 lie outside the element or its "
                                 "texture and are left out.")
                      .arg(slotNames.join(QStringLiteral(", ")));
}

QImage BaseFontView::DamagedMark() {
    // A 12 by 12 transparent picture with a red cross drawn 2 pixels thick.
    QImage mark(12, 12, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(1, 1, 10, 10);
    painter.drawLine(10, 1, 1, 10);
    return mark;
}

void BaseFontView::Message(const QString& text) {
    ViewDialogs::Message(*m_host, text);
}

void BaseFontView::Export() {
    const QString path = ViewDialogs::ChooseBmpFile(*m_host, QStringLiteral("Export BFNT"),
                                                    FontStripFile::FileName(m_element));
    // An empty path means the file choice was cancelled.
    if (!path.isEmpty())
        ExportTo(path);
}

void BaseFontView::ExportTo(const QString& path) {
    QString why;
    const auto result = FontStripFile::Export(m_host->database(), m_section, m_element, path, &why);
    // A NoElement result ends without a message.
    if (result != FontStripFile::Result::NoElement)
        Message(FontStripFile::Message(result, path, true, why));
}

void BaseFontView::Import() {
    const QString path = ViewDialogs::ChoosePictureFile(*m_host, QStringLiteral("Import BFNT"),
                                                        FontStripFile::FileName(m_element));
    if (!path.isEmpty())
        ImportFrom(path);
}

void BaseFontView::ImportFrom(const QString& path) {
    QString why;
    const auto result = FontStripFile::Import(m_host->database(), m_section, m_element, path, &why);
    Message(FontStripFile::Message(result, path, false, why));
    // The grid is rebuilt only after a successful import, so the new glyphs appear.
    if (result == FontStripFile::Result::Done)
        Build();
}

void BaseFontView::Modify() {
    GraphicDB& db = m_host->database();
    // An empty element is refused before the dialog opens, since there is no font to rebuild.
    if (!db.HasElement(m_section, m_element)) {
        Message(QString::asprintf("BFNT%04X is empty: there is no base font to rebuild.", m_element));
        return;
    }
    QImage strip;
    // The dialog writes the strip through its reference only on OK.
    ChangeFontDlg dialog(db, m_section, m_element, strip, m_host->window());
    if (dialog.Run() == 1)
        StoreRebuilt(strip);
}

void BaseFontView::StoreRebuilt(const QImage& strip) {
    QString why;
    const auto result = FontStripFile::Store(m_host->database(), m_section, m_element, strip, &why);
    // A build failure gets its own message, with the reason when there is one; any other failure
    // goes through FontStripFile::Message, and success rebuilds the grid and reports in the status
    // bar.
    if (result == FontStripFile::Result::BuildFailed)
        Message(why.isEmpty() ? QStringLiteral("Error building BFNT")
                              : QStringLiteral("Error building BFNT\n") + why);
    else if (result != FontStripFile::Result::Done)
        Message(FontStripFile::Message(result, QString(), false));
    else {
        Build();
        m_host->showStatus(QString::asprintf("Rebuilt BFNT%04X from the desktop font", m_element));
    }
}
