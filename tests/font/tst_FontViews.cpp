/*
 * Exercises the base-font GUI without a window. SectionViews routes BFNT nodes to BaseFontView,
 * which fills a FakeViewHost's model with a 16 by 16 glyph table, exports and imports strips, and
 * reports results in message boxes that MessageBoxCloser collects. FontCtrl's cell geometry and
 * clicks are tested directly. ChangeFontDlg is driven through its slots and named child widgets:
 * each slot's source is 0 to keep the old glyph, -1 to drop it, or a desktop face, and Ok writes
 * the result into the caller's strip image for BfntBuilder to rebuild. init runs before every test
 * and gives the host a fresh database of four base fonts, one of them empty and one with a damaged
 * character entry, plus one FONT element.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "FontFixtures.h"
#include "MessageBoxCloser.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontFaces.h"
#include "font/FontSourceTable.h"
#include "font/FontStripFile.h"
#include "font/gui/BaseFontView.h"
#include "font/gui/ChangeFontDlg.h"
#include "font/gui/FontCtrl.h"
#include "app/gui/SectionViews.h"
#include "texture/PictureFile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_FontViews {

using namespace FontFixtures;

namespace {
// A widget of the dialog by its name in the layout.
template <typename T> T* W(QWidget& dialog, const char* name) {
    // findChild returns null when no child has that name, so a renamed widget makes the test fail
    // at the first use.
    return dialog.findChild<T*>(name);
}
} // namespace

class tst_FontViews : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void dispatchSendsElementNodesHere();
    void viewShowsTheGlyphTable();
    void viewMarksDamagedCharacters();
    void viewExportAndImport();
    void viewModifyOnEmptyElementSaysWhy();
    void addAllLeavesControlCharacters_data();
    void addAllLeavesControlCharacters();
    void viewReportsAFailedBuild();
    void fontCtrlGeometry_data();
    void fontCtrlGeometry();
    void fontCtrlClicks();
    void dialogOpens();
    void dialogTrimLimits();
    void dialogSourceActions();
    void dialogPaintsTheStates();
    void dialogOkWithoutChanges();
    void dialogDroppedSlotsBecomeUndefined();
    void dialogOkTakesTheFace();
    void dialogCancelChangesNothing();
    void dialogRefusesTrimsThatMakeAGlyphTooWide();

  private:
    // A 16-row font with baseline 3, rebuilt in init and used to compare against elements after
    // import or rebuild.
    QByteArray m_font;
    // Recreated in init, so each test starts with an untouched database and an empty history.
    std::unique_ptr<FakeViewHost> m_host;
    SectionViews m_views; // a window's set of views, without the window
};

void tst_FontViews::init() {
    QList<int> widths = LatinWidths(5);
    m_font = *BfntBuilder::BuildBfnt(Strip(16, 3, widths));
    m_host = std::make_unique<FakeViewHost>();
    QByteArray damaged = m_font;
    ByteBuffer b(damaged);
    // Overwrites the 32-bit word at 28 + 0x41 * 4 in the copy; viewMarksDamagedCharacters expects
    // slot 0x41 of element 3 to show as damaged.
    b.setU32(28 + 0x41 * 4, 0x7FFFFFF0u);
    // The FONT entry ties page 04 to base font 2, which is why the dialog shows 04xx for element 2
    // and 00xx for the unlisted element 0.
    QVERIFY(MakeDatabase(m_host->database(), {{"BFNT2000", {m_font, QByteArray(), m_font, b.bytes()}},
                                              {"FONT2007", {FontElement({{0x04, 2}})}}}));
}

void tst_FontViews::dispatchSendsElementNodesHere() {
    // An element node and the section node both go to the same BaseFontView.
    QCOMPARE(m_views.For("BFNT2000", 2), static_cast<SectionView*>(&m_views.baseFonts()));
    // The section node lists the fonts with their height and page (the view's own list).
    QCOMPARE(m_views.For("BFNT2000", -1), static_cast<SectionView*>(&m_views.baseFonts()));
}

void tst_FontViews::viewShowsTheGlyphTable() {
    BaseFontView& view = m_views.baseFonts();
    view.Show(*m_host, true, 0, 2);
    QStandardItemModel* model = m_host->viewModel();
    // Row r and column c + 1 hold slot r * 16 + c, and column 0 carries the row label: slot 0x41
    // is row 4, column 2.
    QCOMPARE(model->rowCount(), 16);
    QCOMPARE(model->columnCount(), 17);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->headerData(16, Qt::Horizontal).toString(), QString("0F"));
    QCOMPARE(model->item(15, 0)->text(), QString("F0"));
    // Cells follow the font: 16 texels high, glyphs 5 wide, enlarged by the view's zoom.
    const int zoom = view.zoom();
    // Row height is the font height times zoom plus 6, but never less than 20.
    QCOMPARE(m_host->acView()->verticalHeader()->defaultSectionSize(), qMax(20, 16 * zoom + 6));
    QVERIFY(m_host->acView()->columnWidth(16) >= 5 * zoom + 6);
    const QImage a = model->item(4, 2)->data(Qt::DecorationRole).value<QImage>(); // slot 0x41
    QCOMPARE(a.size(), QSize(5, 16));
    const int v = Texel(0x41, 2, 3);
    QCOMPARE(qAlpha(a.pixel(2, 3)), v);
    QCOMPARE(qRed(a.pixel(2, 3)), 0); // black ink
    // Slot 0x00 is undefined, so its cell has no picture.
    QVERIFY(model->item(0, 1)->data(Qt::DecorationRole).value<QImage>().isNull());
    QVERIFY(m_host->btExport()->isEnabled() && m_host->btImport()->isEnabled() &&
            m_host->btModify()->isEnabled());
    QVERIFY(!m_host->btAdd()->isEnabled());
    QVERIFY(model->item(4, 0)->toolTip().isEmpty());
    bool stale = false;
    m_host->setDoubleClickAction([&] { stale = true; }); // left by a list shown before in the same section
    m_views.baseFonts().Show(*m_host, false, 0, 0);
    m_host->doubleClick();
    QVERIFY(!stale);
    QCOMPARE(m_host->viewModel()->rowCount(), 16);
}

void tst_FontViews::viewMarksDamagedCharacters() {
    m_views.baseFonts().Show(*m_host, true, 0, 3);
    QStandardItemModel* model = m_host->viewModel();
    // Element 3 differs from m_font only in slot 0x41's entry, so only that cell gets DamagedMark,
    // with a tooltip naming the element and the slot.
    QCOMPARE(model->item(4, 2)->data(Qt::DecorationRole).value<QImage>(), BaseFontView::DamagedMark());
    QVERIFY(model->item(4, 2)->toolTip().contains("BFNT0003 is damaged"));
    QVERIFY(model->item(4, 2)->toolTip().contains("41"));
    QVERIFY(!model->item(4, 3)->data(Qt::DecorationRole).value<QImage>().isNull()); // 0x42 is fine
    // Cut to 20 bytes, the whole element is unreadable; the same model pointer is read again after
    // Show refills it.
    m_host->database().SetElement(0, 3, m_font.left(20));
    m_views.baseFonts().Show(*m_host, false, 0, 3);
    QCOMPARE(model->item(0, 1)->data(Qt::DecorationRole).value<QImage>(), BaseFontView::DamagedMark());
    QVERIFY(model->item(0, 0)->toolTip().contains("too short"));
}

void tst_FontViews::viewExportAndImport() {
    QTemporaryDir dir;
    BaseFontView& view = m_views.baseFonts();
    view.Show(*m_host, true, 0, 2);
    const QString path = dir.filePath("BFNT0002.BMP");
    {
        MessageBoxCloser closer;
        // Export reports "done" and import "Done", matching the capital that
        // FontStripFile::Message picks.
        view.ExportTo(path);
        QCOMPARE(closer.texts, QStringList{"done"});
    }
    // Element 1 is empty; importing the strip exported from element 2 must reproduce m_font and
    // add one history entry.
    view.Show(*m_host, false, 0, 1);
    {
        MessageBoxCloser closer;
        view.ImportFrom(path);
        QCOMPARE(closer.texts, QStringList{"Done"});
    }
    QCOMPARE(m_host->database().GetElement(0, 1), m_font);
    QCOMPARE(m_host->database().history()->count(), 1);
    QVERIFY(!m_host->viewModel()->item(4, 2)->data(Qt::DecorationRole).value<QImage>().isNull());
    {
        MessageBoxCloser closer;
        view.ImportFrom(dir.filePath("none.png"));
        // The described first line, then the cause.
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY2(closer.texts.first().startsWith("Error loading " + dir.filePath("none.png") + "\n"),
                 qPrintable(closer.texts.first()));
    }
    {
        MessageBoxCloser closer;
        view.ExportTo(dir.filePath("no/folder/x.bmp"));
        // The described first line, then the cause.
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY2(closer.texts.first().startsWith("Error saving " + dir.filePath("no/folder/x.bmp") + "\n"),
                 qPrintable(closer.texts.first()));
    }
    // The failed import and export added no history entry.
    QCOMPARE(m_host->database().history()->count(), 1);
}

// "Add all" takes the desktop font's characters, but a control character has
// no glyph: taken, Tab became a 160-pixel blank that widened every cell of
// the rebuilt font.
void tst_FontViews::addAllLeavesControlCharacters_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("taken");
    QTest::newRow("NUL") << 0x0000 << 0x00 << false;
    QTest::newRow("Tab") << 0x0000 << 0x09 << false;
    QTest::newRow("unit separator") << 0x0000 << 0x1F << false;
    QTest::newRow("space") << 0x0000 << 0x20 << true;
    QTest::newRow("A") << 0x0000 << 0x41 << true;
    QTest::newRow("DEL") << 0x0000 << 0x7F << false;
    QTest::newRow("C1 control") << 0x0000 << 0x9F << false;
    QTest::newRow("no-break space") << 0x0000 << 0xA0 << true;
    QTest::newRow("U+0109 on page 01") << 0x0100 << 0x09 << true;
    QTest::newRow("U+049F on page 04") << 0x0400 << 0x9F << true;
}

void tst_FontViews::addAllLeavesControlCharacters() {
    QFETCH(int, page);
    QFETCH(int, slot);
    QFETCH(bool, taken);
    FontSourceTable sources;
    // Pre-setting Dropped shows whether addAll overwrote the slot.
    sources.set(slot, FontSourceTable::Dropped);
    // On page 0000 control codes such as 0x09 and 0x9F stay dropped, while on pages 0100 and 0400
    // the same slots are ordinary characters and are taken.
    sources.addAll(2, page);
    QCOMPARE(sources.at(slot), taken ? 2 : FontSourceTable::Dropped);
}

void tst_FontViews::viewModifyOnEmptyElementSaysWhy() {
    m_views.baseFonts().Show(*m_host, true, 0, 1);
    QCOMPARE(m_host->viewModel()->rowCount(), 0);
    MessageBoxCloser closer;
    // Modify on an empty element shows why it cannot proceed.
    m_views.baseFonts().Modify();
    QCOMPARE(closer.texts, QStringList{"BFNT0001 is empty: there is no base font to rebuild."});
}

void tst_FontViews::viewReportsAFailedBuild() {
    m_views.baseFonts().Show(*m_host, true, 0, 2);
    MessageBoxCloser closer;
    m_views.baseFonts().StoreRebuilt(Strip(16, 3, QList<int>(256, 1)));
    // The failed build leaves element 2 unchanged, and its cause follows the first line of the
    // message.
    QCOMPARE(closer.texts, QStringList{"Error building BFNT\nthe strip defines no character"});
    QCOMPARE(m_host->database().GetElement(0, 2), m_font);
}

void tst_FontViews::fontCtrlGeometry_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QRect>("expected");
    // The picture is scaled to fit the cell, keeping its aspect, and centred: 5 x 16 into 19 x 19
    // gives width 5 * 19 / 16 = 5 and x = (19 - 5) / 2 = 7.
    QTest::newRow("narrow, full height") << QSize(5, 16) << QSize(19, 19) << QRect(7, 0, 5, 19);
    QTest::newRow("wide, full width") << QSize(40, 10) << QSize(19, 19) << QRect(0, 7, 19, 4); // 19 x 19 / 76
    QTest::newRow("empty") << QSize() << QSize(19, 19) << QRect();
}

void tst_FontViews::fontCtrlGeometry() {
    QFETCH(QSize, picture);
    QFETCH(QSize, cell);
    QFETCH(QRect, expected);
    QCOMPARE(FontCtrl::GlyphRect(picture, cell), expected);
}

void tst_FontViews::fontCtrlClicks() {
    FontCtrl ctrl;
    ctrl.resize(330, 331); // cells of 20 x 20, origin (5, 5)
    QCOMPARE(ctrl.cellRect(0), QRect(5, 5, 19, 19));
    // Slot 0x23 is column 3, row 2: (5 + 3 * 20, 5 + 2 * 20) = (65, 45); cells are 19 wide,
    // leaving a one-pixel gap.
    QCOMPARE(ctrl.cellRect(0x23), QRect(65, 45, 19, 19));
    QList<int> clicks;
    connect(&ctrl, &FontCtrl::clicked, [&](int slot) { clicks.append(slot); });
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, QPoint(66, 46));
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, QPoint(2, 2));     // left of the grid
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, QPoint(324, 324)); // last cell
    QTest::mouseClick(&ctrl, Qt::RightButton, {}, QPoint(66, 46));
    // The click outside the grid and the right-button click emit nothing; (324, 324) falls in the
    // cell starting at 5 + 15 * 20 = 305, which is slot 0xFF.
    QCOMPARE(clicks, (QList<int>{0x23, 0xFF}));
    // Slot 300 is out of range, so Set ignores it and Get returns a null image.
    ctrl.Set(300, QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
    QVERIFY(ctrl.Get(300).isNull());
}

void tst_FontViews::dialogOpens() {
    QImage strip;
    // The strip is an out parameter, left alone until Ok succeeds.
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    QCOMPARE(dialog.windowTitle(), QString("Change Font : BFNT0002"));
    QCOMPARE(W<QGroupBox>(dialog, "lbActual")->title(), QString("BFNT0002 : height=16"));
    QCOMPARE(W<QLineEdit>(dialog, "esHigh")->text(), QString("04xx"));
    QVERIFY(W<QLineEdit>(dialog, "esHigh")->isReadOnly());
    ChangeFontDlg unlisted(m_host->database(), 0, 0, strip);
    QCOMPARE(W<QLineEdit>(unlisted, "esHigh")->text(), QString("00xx"));
    for (int slot = 0; slot < 256; ++slot)
        QCOMPARE(dialog.sources().at(slot), 0);
    QVERIFY(W<QComboBox>(dialog, "dlSysFont")->count() > 0);
    QStringList names;
    for (int i = 0; i < W<QComboBox>(dialog, "dlSysFont")->count(); ++i)
        names.append(W<QComboBox>(dialog, "dlSysFont")->itemText(i));
    for (int i = 1; i < names.size(); ++i)
        QVERIFY(names[i - 1].toUtf8() < names[i].toUtf8());
    QCOMPARE(W<FontCtrl>(dialog, "fcAct")->Get(0x41).size(), QSize(5, 16));
    QVERIFY(W<FontCtrl>(dialog, "fcAct")->Get(0x10).isNull());
}

void tst_FontViews::dialogTrimLimits() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    // Both trims start at the font height of 16, and each one lowers the other's maximum: top 3
    // leaves 13 for the bottom, and bottom 5 leaves 11 for the top.
    QCOMPARE(W<QSpinBox>(dialog, "eiTop")->maximum(), 16);
    QCOMPARE(W<QSpinBox>(dialog, "eiBottom")->maximum(), 16);
    W<QSpinBox>(dialog, "eiTop")->setValue(3);
    QCOMPARE(W<QSpinBox>(dialog, "eiBottom")->maximum(), 13);
    W<QSpinBox>(dialog, "eiBottom")->setValue(5);
    QCOMPARE(W<QSpinBox>(dialog, "eiTop")->maximum(), 11);
    QCOMPARE(W<QSpinBox>(dialog, "eiBottom")->maximum(), 13);
}

void tst_FontViews::dialogSourceActions() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    const int face = dialog.currentFace();
    QVERIFY(face > 0);
    // AddRtOnly gives the face to slots 0x20 to 0x7E, which is 95 slots, and leaves the rest at 0.
    dialog.AddRtOnly();
    int taken = 0;
    for (int slot = 0; slot < 256; ++slot) {
        QCOMPARE(dialog.sources().at(slot), slot >= 0x20 && slot <= 0x7E ? face : 0);
        taken += dialog.sources().at(slot) == face;
    }
    QCOMPARE(taken, 95);
    // A click on the result side toggles between -1 and 0; a click on the system side toggles
    // between the face and 0.
    dialog.ClickResult(0x41);
    QCOMPARE(dialog.sources().at(0x41), -1);
    dialog.ClickResult(0x41);
    QCOMPARE(dialog.sources().at(0x41), 0);
    dialog.ClickSystem(0x41);
    QCOMPARE(dialog.sources().at(0x41), face);
    dialog.ClickSystem(0x41);
    QCOMPARE(dialog.sources().at(0x41), 0);
    QTest::mouseClick(W<QPushButton>(dialog, "btAdd"), Qt::LeftButton);
    // Element 2 is page 04, so 0x05 is U+0405 rather than a control code, and Add takes it.
    QCOMPARE(dialog.sources().at(0x05), face);
    QTest::mouseClick(W<QPushButton>(dialog, "btRestore"), Qt::LeftButton);
    QCOMPARE(dialog.sources().at(0x05), 0);
}

void tst_FontViews::dialogPaintsTheStates() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    const auto brightest = [](const QImage& image) {
        QRgb best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                    best = image.pixel(x, y);
        return best;
    };
    dialog.ClickResult(0x41); // dropped: red on the left, grey on the right
    QCOMPARE(qGreen(brightest(W<FontCtrl>(dialog, "fcAct")->Get(0x41))), 0);
    QVERIFY(qRed(brightest(W<FontCtrl>(dialog, "fcAct")->Get(0x41))) > 0);
    const QRgb grey = brightest(W<FontCtrl>(dialog, "fcSys")->Get(0x41));
    QVERIFY(qAlpha(grey) > 0);
    // A grey of 128, premultiplied: each colour channel is 128 * alpha / 255.
    QVERIFY(qRed(grey) == 128 * qAlpha(grey) / 255 && qGreen(grey) == qRed(grey) &&
            qBlue(grey) == qRed(grey));
    dialog.ClickSystem(0x42); // the current face: white left, green right
    const QRgb green = brightest(W<FontCtrl>(dialog, "fcSys")->Get(0x42));
    // Full green, premultiplied: green equals alpha.
    QVERIFY(qAlpha(green) > 0 && qGreen(green) == qAlpha(green) && qRed(green) == 0 && qBlue(green) == 0);
    QCOMPARE(W<FontCtrl>(dialog, "fcAct")->Get(0x42).size(), W<FontCtrl>(dialog, "fcSys")->Get(0x42).size());
}

void tst_FontViews::dialogOkWithoutChanges() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    // Ok with every source still 0 must rebuild the same slots and baseline, with alpha texel for
    // texel.
    dialog.Ok();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const BfntRecord before(m_font);
    const BfntRecord after(*BfntBuilder::BuildBfnt(strip));
    QCOMPARE(after.definedSlots(), before.definedSlots());
    QCOMPARE(after.baseline(), 3);
    for (int c : before.definedSlots()) {
        const QImage a = before.decodeGlyph(c, Qt::white), b = after.decodeGlyph(c, Qt::white);
        QCOMPARE(b.size(), a.size());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                // Kept glyphs come back texel for texel, faint anti-aliasing included.
                QCOMPARE(qAlpha(b.pixel(x, y)), qAlpha(a.pixel(x, y)));
            }
    }
}

void tst_FontViews::dialogDroppedSlotsBecomeUndefined() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    dialog.ClickResult(0x41);
    dialog.Ok();
    const BfntRecord after(*BfntBuilder::BuildBfnt(strip));
    QVERIFY(!after.isDefined(0x41));
    QVERIFY(!after.isDefined(0x10)); // kept, but the base font has no glyph there
    QVERIFY(after.isDefined(0x42));
    // The strip is the font height plus the marker row: 16 + 1 = 17.
    QCOMPARE(strip.height(), 17);
}

void tst_FontViews::dialogOkTakesTheFace() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    const int face = FontFaces().faceOf("DejaVu Sans");
    // faceOf gives 0 when the family is missing, and the test cannot run without it.
    if (face == 0)
        QSKIP("DejaVu Sans is not installed");
    dialog.selectFace(face);
    dialog.ClickSystem(0x14); // Cyrillic capital DE
    dialog.Ok();
    const BfntRecord after(*BfntBuilder::BuildBfnt(strip));
    QVERIFY(after.isDefined(0x14));
    QCOMPARE(after.decodeGlyph(0x14, Qt::white).height(), 16);
    QCOMPARE(after.definedSlots().size(), 96);
}

void tst_FontViews::dialogCancelChangesNothing() {
    QImage strip;
    ChangeFontDlg dialog(m_host->database(), 0, 2, strip);
    // The zero-delay timer fires only once Run has entered its event loop, and then clicks Cancel.
    QTimer::singleShot(0, &dialog,
                       [&] { QTest::mouseClick(W<QPushButton>(dialog, "btCancel"), Qt::LeftButton); });
    QCOMPARE(dialog.Run(), 2);
    // Cancel leaves the strip null and adds no history entry.
    QVERIFY(strip.isNull());
    QCOMPARE(m_host->database().history()->count(), 0);
}

void tst_FontViews::dialogRefusesTrimsThatMakeAGlyphTooWide() {
    // A tall font: trimming nearly all of a rendered glyph's rows stretches
    // the rest past the 255 texels a character entry holds.
    FakeViewHost host;
    QVERIFY(MakeDatabase(host.database(),
                         {{"BFNT2000", {*BfntBuilder::BuildBfnt(Strip(100, 3, LatinWidths(5)))}}}));
    QImage strip;
    ChangeFontDlg dialog(host.database(), 0, 0, strip);
    const int face = FontFaces().faceOf("DejaVu Sans");
    if (face == 0)
        QSKIP("DejaVu Sans is not installed");
    dialog.selectFace(face);
    dialog.ClickSystem('W');
    auto* ok = W<QPushButton>(dialog, "btOK");
    auto* reason = W<QLabel>(dialog, "lbRefusal");
    QVERIFY(ok->isEnabled());
    QVERIFY(reason->text().isEmpty());
    // Trimming all 100 rows stretches the rendered 'W' (0057) past 255 texels, so the refusal
    // label fills and OK is disabled.
    W<QSpinBox>(dialog, "eiTop")->setValue(100);
    QVERIFY(!ok->isEnabled());
    QVERIFY2(reason->text().startsWith("Character 0057 would be "), qPrintable(reason->text()));
    QVERIFY(reason->text().contains("at most 255 fit"));
    dialog.Ok(); // refused while the reason stands: the dialog stays open, the strip empty
    QVERIFY(strip.isNull());
    QCOMPARE(dialog.result(), 0);
    // Going back to no trim clears the refusal, and Ok then yields a strip that builds.
    W<QSpinBox>(dialog, "eiTop")->setValue(0);
    QVERIFY(ok->isEnabled());
    QVERIFY(reason->text().isEmpty());
    dialog.Ok();
    QVERIFY(BfntBuilder::BuildBfnt(strip));
}

} // namespace tst_FontViews

VXG_TEST_MAIN(tst_FontViews::tst_FontViews)
#include "tst_FontViews.moc"
