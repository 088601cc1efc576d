/*
 * Loads the translated fixture database in a full VXG_EDITOR and checks the text tools around the
 * text list. These are the preview under the list with its font and colour choices, the fonts
 * column and the "missing" filter word, the texts report with its jumps to tree nodes, the fill of
 * a base font from a desktop font, and PO export and import through the view's buttons. The
 * fixture is written once to a temporary file. Each slot opens it in a fresh window through
 * open(), which shows the window and selects a TEXT element so that a preview exists. Small
 * helpers read back picture rows, list rows and cells.
 */
#include "TestRegistry.h"
#include "MessageBoxCloser.h"
#include "TestSupport.h"
#include "TranslationFixture.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/SectionViews.h"
#include "app/gui/VXG_EDITOR.h"
#include "check/TextsCheck.h"
#include "db/ByteBuffer.h"
#include "font/BfntRecord.h"
#include "gui/ListFilterProxy.h"
#include "text/TextRecord.h"
#include "text/gui/FillFromDesktopDlg.h"
#include "text/gui/TextPreview.h"
#include "text/gui/TextView.h"
#include "text/gui/TextsReportDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_TranslateInWindow {

using namespace TestSupport;
namespace TF = TranslationFixture;

namespace {

// The placeholder boxes of the picture's first line: runs of the
// placeholder colour along the boxes' top edge.
int PlaceholderBoxes(const QImage& picture) {
    // A run is counted on its first placeholder pixel, so a row reading red, red, white, red gives
    // 2 boxes.
    int boxes = 0;
    bool inBox = false;
    for (int x = 0; x < picture.width(); ++x) {
        const bool red = picture.pixel(x, 1) == TextPreview::Placeholder;
        boxes += red && !inBox;
        inBox = red;
    }
    return boxes;
}

// The element of each row the list shows through its filter.
QSet<int> ShownTexts(QTableView* list) {
    QSet<int> shown;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        shown.insert(list->model()->index(r, 0).data(Qt::UserRole).toInt());
    return shown;
}

// Finds the row by the element number held in column 0's UserRole and returns "(no row)" when
// there is none, so a missing row shows up in the comparison's output.
QString FontsCell(VXG_EDITOR& w, int text) {
    QStandardItemModel* model = w.listPane().viewModel();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->item(r, 0)->data(Qt::UserRole).toInt() == text)
            return model->item(r, TextView::FontsColumn)->text();
    return QStringLiteral("(no row)");
}

TextsReportDlg* OpenReport(VXG_EDITOR& w) {
    // Walks the menu bar by the entries' visible texts and triggers the report entry; the dialog
    // is then found as a child of the window, or null if none opened.
    for (QAction* menu : w.menuBar()->actions())
        if (menu->text() == QStringLiteral("&Tools"))
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == QStringLiteral("Check &texts..."))
                    entry->trigger();
    return w.findChild<TextsReportDlg*>();
}

// Returns the first row whose text starts with the given prefix, or -1 when no row does.
int RowStartingWith(QListWidget* list, const QString& start) {
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text().startsWith(start))
            return r;
    return -1;
}

} // namespace

// The translated sample in the real window: the preview under the text
// list, its column and filter word, the texts report with its jumps and the
// fill from a desktop font, and PO files through the text view's buttons.
class tst_TranslateInWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void previewShowsPlaceholderBoxes_data();
    void previewShowsPlaceholderBoxes();
    void previewDefaultsToTheWidgetsFont();
    void previewLeavesWithTheTextList();
    void fontsColumnAndMissingFilter_data();
    void fontsColumnAndMissingFilter();
    void reportListsFindingsAndJumps_data();
    void reportListsFindingsAndJumps();
    void fillFromDesktopFontIsOneUndoStep();
    void poExportAndImportThroughTheView();

  private:
    void open(VXG_EDITOR& w, int text);
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_TranslateInWindow::initTestCase() {
    m_path = m_dir.filePath("translated.vxg");
    QVERIFY(WriteFile(m_path, TF::Bytes()));
}

void tst_TranslateInWindow::open(VXG_EDITOR& w, int text) {
    // The window is shown and exposed before the TEXT element is selected, and the text view must
    // then hold a preview.
    QVERIFY(w.documents().LoadFile(m_path));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.tree().SelectElement("TEXT", text);
    QVERIFY(w.views().texts().preview());
}

void tst_TranslateInWindow::previewShowsPlaceholderBoxes_data() {
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("font"); // the drop list's entry: 0 default, 1 FONT_0000, 2 FONT_0001
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("named");
    QTest::newRow("Polish, small font: 5 of line 1")
        << TF::Polish << 0 << 5 << "U+0107 ć (slot 07 undefined in BFNT 0006)";
    QTest::newRow("Czech, small font") << TF::Czech << 1 << 7 << "U+0159 ř";
    QTest::newRow("Greek, large font") << TF::Greek << 2 << 1 << "U+1F08 Ἀ (no block for page 1F)";
    // Element 5 is English text that the default entry draws in full, so no boxes appear and the
    // missing-character text is empty.
    QTest::newRow("English, every glyph") << 5 << 0 << 0 << "";
}

void tst_TranslateInWindow::previewShowsPlaceholderBoxes() {
    QFETCH(int, text);
    QFETCH(int, font);
    QFETCH(int, boxes);
    QFETCH(QString, named);
    VXG_EDITOR w;
    open(w, text);
    TextPreview* preview = w.views().texts().preview();
    QVERIFY(preview->isVisible());
    // Choosing the drop-list entry redraws the picture; its first line is counted for boxes, and
    // its missing text must name the character given in the table.
    preview->findChild<QComboBox*>("cbFont")->setCurrentIndex(font);
    const QImage picture = preview->picture();
    QVERIFY(!picture.isNull());
    QCOMPARE(PlaceholderBoxes(picture), boxes);
    if (named.isEmpty())
        QCOMPARE(preview->missingText(), QString());
    else
        QVERIFY2(preview->missingText().contains(named), qPrintable(preview->missingText()));
    QVERIFY2(preview->widthText().contains("estimate"), qPrintable(preview->widthText()));
    // Drawn glyphs show in the chosen text colour.
    auto* colours = preview->findChild<QComboBox*>("cbColour");
    // The last colour entry is chosen, and some opaque pixel must then be within 3 levels of that
    // colour in each channel.
    colours->setCurrentIndex(colours->count() - 1);
    const QColor ink = colours->currentData().value<QColor>();
    const QImage drawn = preview->picture().convertToFormat(QImage::Format_ARGB32);
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y)
        for (int x = 0; x < drawn.width() && !inked; ++x) {
            const QRgb p = drawn.pixel(x, y);
            inked = qAlpha(p) > 200 && qAbs(qRed(p) - ink.red()) < 4 && qAbs(qGreen(p) - ink.green()) < 4 &&
                    qAbs(qBlue(p) - ink.blue()) < 4;
        }
    QVERIFY(inked);
}

void tst_TranslateInWindow::previewDefaultsToTheWidgetsFont() {
    VXG_EDITOR w;
    open(w, TF::Polish);
    TextPreview* preview = w.views().texts().preview();
    QCOMPARE(preview->drawingFont(), TF::SmallFont); // no widget shows it: the first FONT element
    // The fixed-text widget showing the long text now draws it in the large font.
    const int widgets = w.database().FindSection("FXTX2006");
    ByteBuffer widget(w.database().GetElement(widgets, TF::WideWidget));
    widget.setU16(16, TF::LargeFont);
    QCOMPARE(w.database().SetElement(widgets, TF::WideWidget, widget.bytes()), 0);
    // The test expects SetElement to return 0; reselecting the long text then makes the preview
    // follow the widget's new font.
    w.tree().SelectElement("TEXT", TF::LongText);
    QCOMPARE(preview->drawingFont(), TF::LargeFont);
    preview->findChild<QComboBox*>("cbFont")->setCurrentIndex(1); // FONT_0000, chosen
    QCOMPARE(preview->drawingFont(), TF::SmallFont);
}

void tst_TranslateInWindow::previewLeavesWithTheTextList() {
    VXG_EDITOR w;
    open(w, TF::Polish);
    TextPreview* preview = w.views().texts().preview();
    QVERIFY(preview->isVisible());
    // Selecting a colour section takes the preview off the list pane, hidden and without a parent;
    // choosing a TEXT element again shows it and updates the missing text for the new element.
    w.tree().SelectElement("TXCO", 0);
    QVERIFY(!preview->isVisible());
    QVERIFY(!preview->parentWidget());
    w.tree().SelectElement("TEXT", TF::Czech);
    QVERIFY(preview->isVisible());
    QVERIFY2(preview->missingText().contains("U+0159"), qPrintable(preview->missingText()));
}

void tst_TranslateInWindow::fontsColumnAndMissingFilter_data() {
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("red");
    // Texts that no FONT element draws in full show "none" in red; the others list the font
    // elements that draw them, such as "0, 1".
    QTest::newRow("Polish") << TF::Polish << "none" << true;
    QTest::newRow("Greek") << TF::Greek << "none" << true;
    QTest::newRow("English") << 5 << "0, 1" << false;
    QTest::newRow("long English") << TF::LongText << "0, 1" << false;
}

void tst_TranslateInWindow::fontsColumnAndMissingFilter() {
    QFETCH(int, text);
    QFETCH(QString, cell);
    QFETCH(bool, red);
    VXG_EDITOR w;
    open(w, text);
    QCOMPARE(FontsCell(w, text), cell);
    const QStandardItem* item =
        w.listPane().viewModel()->item(w.listPane().cursorRow(), TextView::FontsColumn);
    QCOMPARE(item->foreground().color() == QColor(Qt::red), red);

    QSet<int> expected;
    // The expected rows are the texts that the check reports with at least one font finding,
    // computed by TextsCheck on the same database.
    for (const TextsCheck::TextFinding& finding : TextsCheck::Run(w.database()).texts)
        if (!finding.fonts.isEmpty())
            expected.insert(finding.text);
    // The Polish text must be among those findings and English text 5 must not, so the filter
    // comparisons below use a set that is neither empty nor complete.
    QVERIFY(expected.contains(TF::Polish) && !expected.contains(5));
    QTableView* list = w.listPane().acView();
    // The word "missing", capitalised or not, filters by those findings rather than by the text in
    // the cells.
    for (const QString& word : {QStringLiteral("missing"), QStringLiteral("Missing")}) {
        w.listPane().setFilterText(word);
        QCOMPARE(ShownTexts(list), expected);
    }
    // Any other filter text still looks in the cells.
    w.listPane().setFilterText("none");
    QVERIFY(ShownTexts(list).contains(TF::Greek));
    // "miss" is only part of that word, so the filter looks in the cells, and the Greek row, whose
    // fonts cell reads "none", drops out.
    w.listPane().setFilterText("miss");
    QVERIFY(!ShownTexts(list).contains(TF::Greek));
}

void tst_TranslateInWindow::reportListsFindingsAndJumps_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("node");
    QTest::newRow("Polish in the small font")
        << "TEXT 0001: FONT_0000 cannot draw U+017C ż (slot 7C undefined in BFNT 0006), U+0107 ć"
        << "TEXT_0001";
    QTest::newRow("Greek, no font") << "TEXT 0004: no FONT element draws every character"
                                    << "TEXT_0004";
    QTest::newRow("Greek in the large font")
        << "TEXT 0004: FONT_0001 cannot draw U+1F08 Ἀ (no block for page 1F)"
        << "TEXT_0004";
    // Only the start of the too-wide line is fixed here; its end, with the widget's limit, is
    // checked in the slot itself.
    QTest::newRow("too wide") << "FXTX2006 0000: text 0000 is about "
                              << "FXTX_0000";
}

void tst_TranslateInWindow::reportListsFindingsAndJumps() {
    QFETCH(QString, line);
    QFETCH(QString, node);
    VXG_EDITOR w;
    // The window starts on text 5, so each jump has to move the tree away from it to the finding's
    // node.
    open(w, 5);
    TextsReportDlg* report = OpenReport(w);
    QVERIFY(report);
    QVERIFY(QTest::qWaitForWindowExposed(report));
    auto* list = report->findChild<QListWidget*>("acFindings");
    const int row = RowStartingWith(list, line);
    QVERIFY2(row >= 0, qPrintable(line));
    if (node.startsWith("FXTX"))
        QVERIFY2(
            list->item(row)->text().endsWith(
                QStringLiteral(" texels wide in FONT_0000, the widget allows %1").arg(TF::WideWidgetLimit)),
            qPrintable(list->item(row)->text()));
    list->scrollToItem(list->item(row));
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    // A click selects the row, and a double click on the same point moves the main window's tree
    // to the finding's node.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), node);
    report->close();
}

void tst_TranslateInWindow::fillFromDesktopFontIsOneUndoStep() {
    VXG_EDITOR w;
    open(w, TF::Polish);
    QCOMPARE(FontsCell(w, TF::Polish), QString("none"));
    const int bfnt = w.database().FindSection("BFNT");
    // The base font's bytes and the undo index are taken before the fill, so both can be compared
    // again after the undo.
    const QByteArray before = w.database().GetElement(bfnt, TF::PageOneFont);
    QUndoStack* history = w.database().history();
    const int steps = history->index();
    TextsReportDlg* report = OpenReport(w);
    QVERIFY(report);
    QVERIFY(QTest::qWaitForWindowExposed(report));
    bool previewed = false;
    AnswerNextModal([&previewed](QWidget* modal) {
        auto* dialog = qobject_cast<FillFromDesktopDlg*>(modal);
        QVERIFY(dialog);
        auto* family = dialog->findChild<QComboBox*>("cbFamily");
        // The fill dialog needs the DejaVu Sans family installed; the check that the index is not
        // negative fails otherwise.
        family->setCurrentIndex(family->findText("DejaVu Sans"));
        QVERIFY(family->currentIndex() >= 0);
        // One row of glyphs, for the one base font that gains characters.
        previewed = dialog->preview().height() == TF::Height + 2 && dialog->preview().width() > 0;
        dialog->accept();
    });
    // Clicking Fill opens the modal dialog answered above, and accepting it must add exactly one
    // step to the undo stack.
    report->findChild<QPushButton*>("btFill")->click();
    QVERIFY(previewed);
    QCOMPARE(history->index(), steps + 1);
    const BfntRecord filled(w.database().GetElement(bfnt, TF::PageOneFont));
    // Each listed character's low byte must now be a defined slot in the filled base font; for
    // example ż, U+017C, needs slot 7C.
    for (char16_t code : {u'ż', u'ć', u'ę', u'ś', u'ą', u'ź', u'ń', u'ř', u'ů'})
        QVERIFY2(filled.isDefined(code & 0xFF), qPrintable(QString(QChar(code))));
    // The report checked again: the small font draws the Polish text now,
    // the large one still maps no page 01, the Greek page stays unmapped.
    auto* list = report->findChild<QListWidget*>("acFindings");
    QCOMPARE(RowStartingWith(list, "TEXT 0001: FONT_0000"), -1);
    QVERIFY(RowStartingWith(list, "TEXT 0001: FONT_0001") >= 0);
    QVERIFY(RowStartingWith(list, "TEXT 0004: FONT_0000 cannot draw U+1F08") >= 0);
    // The text list follows the change.
    QCOMPARE(FontsCell(w, TF::Polish), QString("0"));
    QVERIFY(w.views().texts().preview()->missingText().isEmpty());
    w.Undo();
    // One Undo takes back the whole fill, restoring both the stack index and the base font's
    // bytes.
    QCOMPARE(history->index(), steps);
    QCOMPARE(w.database().GetElement(bfnt, TF::PageOneFont), before);
    // Undo shows the base font it changed; back on the texts, the gap is back.
    w.tree().SelectElement("TEXT", TF::Polish);
    QCOMPARE(FontsCell(w, TF::Polish), QString("none"));
    report->close();
}

void tst_TranslateInWindow::poExportAndImportThroughTheView() {
    VXG_EDITOR w;
    open(w, TF::Polish);
    GraphicDB& db = w.database();
    const int section = db.FindSection("TEXT");
    const QByteArray polish = db.GetElement(section, TF::Polish);
    const QString path = m_dir.filePath("texts.po");
    AnswerNextModal([&path](QWidget* modal) { QVERIFY(AcceptFileDialog(modal, path)); });
    {
        // Each MessageBoxCloser lives only inside its braces, so it collects just the boxes raised
        // by its own button click.
        MessageBoxCloser closer;
        w.listPane().btExport()->click();
        QCOMPARE(closer.texts, QStringList{"Done"});
    }
    const QByteArray po = ReadFile(path);
    QVERIFY(po.contains("msgctxt \"0001\""));
    // The export writes each text under its hex element number as msgctxt, with the text's line
    // break written as \n.
    QVERIFY(po.contains(QString::fromUtf8("\"Zażółć gęślą\\n\"").toUtf8()));

    // The element is changed directly before the undo index is read, so the import alone must
    // account for the one added step.
    QCOMPARE(db.SetElement(section, TF::Polish, TextRecord::TextToFile("changed")), 0);
    QUndoStack* history = db.history();
    const int steps = history->index();
    AnswerNextModal([&path](QWidget* modal) { QVERIFY(AcceptFileDialog(modal, path)); });
    {
        MessageBoxCloser closer;
        w.listPane().btImport()->click();
        QCOMPARE(closer.texts, QStringList());
    }
    QCOMPARE(history->index(), steps + 1);
    // The import raises no message, restores the element's original bytes and refreshes the list
    // cell under the cursor.
    QCOMPARE(db.GetElement(section, TF::Polish), polish);
    QCOMPARE(w.listPane().viewModel()->item(w.listPane().cursorRow(), 1)->text(), TF::PolishText());
}

} // namespace tst_TranslateInWindow

VXG_TEST_MAIN(tst_TranslateInWindow::tst_TranslateInWindow)
#include "tst_TranslateInWindow.moc"
