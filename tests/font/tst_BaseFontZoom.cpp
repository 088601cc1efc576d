/*
 * Drives the glyph table of a base font view through a fake host that holds two fonts: element 0
 * is 10 rows high with 5-column glyphs, element 1 is 24 rows high with 9-column glyphs, and a FONT
 * element maps page 0x04 to base font 1. The zoom tests use Ctrl+wheel, key clicks and Zoom, which
 * moves the zoom by a number of steps, and read cell sizes off the host's list. One test sizes
 * glyph rectangles on their own, and the last reads the section node's model.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "FontFixtures.h"
#include "font/BfntBuilder.h"
#include "font/gui/BaseFontView.h"
#include "font/gui/GlyphCellDelegate.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_BaseFontZoom {

using namespace FontFixtures;

// The glyph table of a base font zooms (Ctrl+wheel, Ctrl++/Ctrl+-) with
// cells that follow the font's height, and the section node lists the fonts
// with their height and Unicode page.
class tst_BaseFontZoom : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void wheelAndKeysZoomTheCells();
    void glyphRectIsWholeTexels_data();
    void glyphRectIsWholeTexels();
    void sectionListShowsHeightAndPage();

  private:
    // Rebuilt by init before each slot, while m_view is shared by all slots.
    std::unique_ptr<FakeViewHost> m_host;
    BaseFontView m_view;
};

void tst_BaseFontZoom::init() {
    m_host = std::make_unique<FakeViewHost>();
    const QByteArray tall = *BfntBuilder::BuildBfnt(Strip(24, 4, LatinWidths(9)));
    const QByteArray small = *BfntBuilder::BuildBfnt(Strip(10, 2, LatinWidths(5)));
    QVERIFY(MakeDatabase(m_host->database(),
                         {{"BFNT2000", {small, tall}}, {"FONT2007", {FontElement({{0x04, 1}})}}}));
}

void tst_BaseFontZoom::wheelAndKeysZoomTheCells() {
    BaseFontView& view = m_view;
    view.Show(*m_host, true, 0, 1);
    QTableView* list = m_host->acView();
    const int zoom = view.zoom();
    // Cells are the glyph size times the zoom plus 6, and rows are at least 20, so at zoom 1 the
    // 24-row font gives 30.
    QCOMPARE(list->verticalHeader()->defaultSectionSize(), qMax(20, 24 * zoom + 6));
    const QPointF at(20, 20);
    // One upward notch of 120 with Ctrl held raises the zoom by one step.
    QWheelEvent up(at, list->viewport()->mapToGlobal(at.toPoint()), {}, {0, 120}, Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &up);
    QCOMPARE(view.zoom(), zoom + 1);
    QCOMPARE(list->verticalHeader()->defaultSectionSize(), 24 * (zoom + 1) + 6);
    // Glyph columns follow the 9-column glyphs, so a zoom of 2 gives 9 × 2 + 6 = 24.
    QCOMPARE(list->columnWidth(1), 9 * (zoom + 1) + 6);
    // The key clicks wait for a shown, active window and a focused list, so that the shortcuts
    // reach the list.
    m_host->window()->show();
    m_host->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host->window()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view.zoom(), zoom);
    // Ctrl+1 shows texel for pixel; Ctrl+0 the largest glyphs whose sixteen
    // columns fit the list, as on every zoomable picture.
    QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1);
    // The wider window gives Ctrl+0 room for a zoom above 1, and one step more must then overflow
    // the viewport.
    m_host->window()->resize(900, 600);
    QTest::keyClick(list, Qt::Key_0, Qt::ControlModifier);
    const int fit = view.zoom();
    QVERIFY(fit > 1);
    QVERIFY(list->columnWidth(0) + 16 * list->columnWidth(1) <= list->viewport()->width());
    view.Zoom(1);
    QVERIFY(list->columnWidth(0) + 16 * list->columnWidth(1) > list->viewport()->width());
    // The zoom ends at its limits.
    for (int i = 0; i < 40; ++i)
        view.Zoom(-1);
    QCOMPARE(view.zoom(), GlyphCellDelegate::MinScale);
    // Returns to the starting zoom, since the slots that follow share m_view.
    view.Zoom(zoom - GlyphCellDelegate::MinScale);
}

void tst_BaseFontZoom::glyphRectIsWholeTexels_data() {
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("fits at 3") << QSize(5, 10) << QSize(40, 40) << 3 << QSize(15, 30);
    // At scale 3 the glyph needs 48 rows, more than the cell's 36, so scale 2 gives 10 × 32.
    QTest::newRow("falls back to 2") << QSize(5, 16) << QSize(40, 36) << 3 << QSize(10, 32);
    // Even at scale 1 the glyph is wider than the 22-column cell, so it shrinks to 20 × 4 and
    // keeps its 5 : 1 shape.
    QTest::newRow("shrinks below 1") << QSize(50, 10) << QSize(22, 40) << 2 << QSize(20, 4);
}

void tst_BaseFontZoom::glyphRectIsWholeTexels() {
    QFETCH(QSize, glyph);
    QFETCH(QSize, cell);
    QFETCH(int, scale);
    QFETCH(QSize, drawn);
    const QRect rect = GlyphCellDelegate::GlyphRect(glyph, QRect(QPoint(0, 0), cell), scale);
    QCOMPARE(rect.size(), drawn);
    QVERIFY(QRect(QPoint(0, 0), cell).contains(rect));
}

void tst_BaseFontZoom::sectionListShowsHeightAndPage() {
    m_view.Show(*m_host, true, 0, -1);
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Height"));
    QCOMPARE(model->item(0, 1)->text(), QStringLiteral("Base font parameters"));
    QCOMPARE(model->item(0, 2)->text(), QStringLiteral("10"));
    QCOMPARE(model->item(1, 2)->text(), QStringLiteral("24"));
    // Only element 1 has a page, which comes from the FONT element; column 5 counts its 95 glyphs,
    // 0x20 to 0x7E.
    QCOMPARE(model->item(1, 4)->text(), QStringLiteral("04 (U+0400-U+04FF)"));
    QCOMPARE(model->item(1, 5)->text(), QString::number(0x7E - 0x20 + 1));
    m_host->acView()->setCurrentIndex(model->index(1, 0));
    m_host->doubleClick();
    QCOMPARE(m_host->listedNodeRequests, 1);
}

} // namespace tst_BaseFontZoom

VXG_TEST_MAIN(tst_BaseFontZoom::tst_BaseFontZoom)
#include "tst_BaseFontZoom.moc"
