/*
 * Qt Test cases that drive a whole VXG_EDITOR window through loading, saving, undo, exit
 * questions, the tool list, keyboard use and sizing. Before each test, init writes a small
 * three-section database into a temporary folder, and the test then builds a fresh window on it.
 * File dialogs are replaced through chooseFiles. Modal boxes are answered by a callback handed to
 * AnswerNextModal before the call that opens them, and a callback may arm the next one, so
 * questions asked in sequence are answered in order.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "app/gui/ThemeFolderMenu.h"
#include "db/ContainerFormat.h"
#include "db/Bzip2.h"
#include "db/DatabaseFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_mainwindow {

using namespace TestSupport;

namespace {

QByteArray smallDatabase() {
    // RAWD2000 has three slots with an empty middle one, TXUR2000 has 27 eight-byte elements
    // (0x1B, the "001B" count below), and ZZZZ2000 has none. The tests rely on these exact shapes.
    QList<DbSection> sections{
        DbSection{"RAWD2000", 0, {"AAAA", {}, "BBBBBBBB"}},
        DbSection{"TXUR2000", 0, QList<QByteArray>(27, QByteArray(8, 't'))},
        DbSection{"ZZZZ2000", 0, {}},
    };
    DbHeader h = DbHeader::Default();
    h.setName("THEME");
    h.setDate(24, 12, 2012);
    return ContainerFormat::Write(h, sections, false);
}

// The file dialogs answer with `path` (empty: cancelled) and record their titles.
void chooseFiles(VXG_EDITOR& w, const QString& path, QStringList* titles = nullptr) {
    // `path` and `titles` are captured by value, so the list that `titles` points at must outlive
    // every dialog the window opens. The second argument is ignored.
    w.documents().setFileChooser([path, titles](const QString& title, bool) {
        if (titles)
            *titles << title;
        return path;
    });
}

void answerBox(int button, QString* text = nullptr) {
    // The box is answered later, when it opens. `text`, when given, is handed to ClickMessageBox,
    // and the tests read the box's text back from it.
    AnswerNextModal([button, text](QWidget* w) { ClickMessageBox(w, button, text); });
}

} // namespace

// Qt Test runs each private slot as a test, calls init before each one, and runs the `_data` slots
// to build the rows of their namesakes.
class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void startsEmpty();
    void loadShowsTreeHeaderAndSummary();
    void summaryDoubleClickSelectsSection();
    void elementNodesNameTheirSlot();
    void loadErrorIsReported();
    void saveFlowWritesFileAndDescriptor();
    void exitAsksAndSaves();
    void unsavedWorkSurvivesCancel_data();
    void unsavedWorkSurvivesCancel();
    void undoFollowsTheHistory();
    void failedLoadKeepsDatabaseAndHistory();
    void compressionFollowsTheChosenName();
    void headerEditsAreOneUndoableChange();
    void compressedLoadAndSaveKeepTheEventLoopAlive();
    void menuSaveWritesInPlaceWithoutQuestions();
    void toolListFollowsTheImageSection_data();
    void toolListFollowsTheImageSection();
    void enterOpensTheRowLikeDoubleClick();
    void neverLargerThanTheScreen();

  private:
    // One folder serves the whole run; init rewrites theme.vxg each time, so edits saved by one
    // test do not reach the next.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestMainWindow::init() {
    m_path = m_dir.filePath("theme.vxg");
    QVERIFY(WriteFile(m_path, smallDatabase()));
}

// Before any load, the tree shows a placeholder and neither saving nor editing the name is
// possible.
void TestMainWindow::startsEmpty() {
    VXG_EDITOR w;
    QCOMPARE(w.windowTitle(), QStringLiteral("VXG_EDITOR - v01.13 - 30/10/2013"));
    QCOMPARE(w.sectionTree()->topLevelItem(0)->text(0), QStringLiteral("no VXG file loaded"));
    QVERIFY(!w.findChild<QWidget*>("btSave")->isEnabled());
    QVERIFY(!w.findChild<QWidget*>("efName")->isEnabled());
    QCOMPARE(w.minimumSize(), QSize(700, 480));
}

void TestMainWindow::loadShowsTreeHeaderAndSummary() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    QTreeWidgetItem* root = w.sectionTree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("theme.vxg"));
    QCOMPARE(root->childCount(), 3);
    // Child 1 is the empty RAWD slot, named with its index in four hex digits.
    QCOMPARE(root->child(0)->childCount(), 3); // empty slots have nodes too
    QCOMPARE(root->child(0)->child(1)->text(0), QStringLiteral("RAWD_0001"));
    QCOMPARE(w.findChild<QLineEdit*>("efSign")->text(), QStringLiteral("GDBF2000"));
    QCOMPARE(w.findChild<QLineEdit*>("efName")->text(), QStringLiteral("THEME"));
    QVERIFY(w.findChild<QWidget*>("btSave")->isEnabled());
    QStandardItemModel* m = w.listPane().viewModel();
    QCOMPARE(m->rowCount(), 3);
    // Columns 1 to 3 show start, end and count in hex: 0x18 = 24 is where the first section
    // starts, and 0x2C = 44 lies 16 + 16 + 12 bytes further.
    QCOMPARE(m->item(0, 1)->text(), QStringLiteral("00000018"));
    QCOMPARE(m->item(0, 2)->text(), QStringLiteral("0000002C")); // 16 + 16 + 12 bytes
    QCOMPARE(m->item(1, 1)->text(), QStringLiteral("00000044"));
    QCOMPARE(m->item(1, 3)->text(), QStringLiteral("001B"));
    // Columns sort by their text.
    w.listPane().acView()->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral("ZZZZ2000"));
}

void TestMainWindow::summaryDoubleClickSelectsSection() {
    VXG_EDITOR w;
    w.show();
    // The window must be exposed so that visualRect gives real coordinates for the mouse events.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    w.listPane().setCursorRow(1);
    const QPoint at = w.listPane().acView()->visualRect(w.listPane().acView()->model()->index(1, 0)).center();
    QTest::mouseClick(w.listPane().acView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.listPane().acView()->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("TXUR2000"));
    QCOMPARE(w.tree().SelectedSection(), 1);
    // -1 means a section node is selected rather than an element.
    QCOMPARE(w.tree().SelectedElement(), -1);
}

void TestMainWindow::elementNodesNameTheirSlot() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    // Element 26 appears as TXUR_001A; 27 is one past the last of the 27 elements.
    w.tree().SelectElement("TXUR2000", 26);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("TXUR_001A"));
    QCOMPARE(w.tree().SelectedElement(), 26);
    QCOMPARE(w.tree().SelectedSection(), 1);
    w.tree().SelectElement("TXUR2000", 27); // no such node: nothing moves
    QCOMPARE(w.tree().SelectedElement(), 26);
}

void TestMainWindow::loadErrorIsReported() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    // 8 signature bytes plus 16 zero bytes give a 24-byte file with the wrong signature.
    QVERIFY(WriteFile(m_dir.filePath("bad.vxg"), QByteArray("NOTADB00").append(QByteArray(16, '\0'))));
    QString text;
    // The error box is modal, so its answer must be armed before LoadFile opens it.
    answerBox(QMessageBox::Ok, &text);
    QVERIFY(!w.documents().LoadFile(m_dir.filePath("bad.vxg")));
    QCOMPARE(text.section(u'\n', 0, 0), QStringLiteral("Error loading VXG file. code : -1"));
    // The second line names the path with native separators and states the signature the file
    // lacks.
    QCOMPARE(text.section(u'\n', 1),
             QDir::toNativeSeparators(m_dir.filePath("bad.vxg")) +
                 ": the file is not a VXG database (it does not begin with GDBF2000).");
    // The window still shows the previous file.
    QCOMPARE(w.document().path(), m_path);
}

// A file that fails to load leaves the open database, its changes and their
// history as they were, so Save cannot write an empty database over it.
void TestMainWindow::failedLoadKeepsDatabaseAndHistory() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.database().SetElement(0, 0, "CCCC");
    // The first 40 bytes of a valid database make a truncated file.
    QVERIFY(WriteFile(m_dir.filePath("short.vxg"), smallDatabase().left(40)));
    answerBox(QMessageBox::Ok);
    QVERIFY(!w.documents().LoadFile(m_dir.filePath("short.vxg")));
    QCOMPARE(w.database().GetSectionCount(), 3);
    QCOMPARE(w.database().GetElement(0, 0), QByteArray("CCCC"));
    QVERIFY(w.database().IsModified());
    // The one SetElement is the only history step, and undoing it clears the modified flag again.
    QCOMPARE(w.database().history()->count(), 1);
    QCOMPARE(w.sectionTree()->topLevelItem(0)->childCount(), 3);
    w.Undo();
    QCOMPARE(w.database().GetElement(0, 0), QByteArray("AAAA"));
    QVERIFY(!w.database().IsModified());
}

void TestMainWindow::compressionFollowsTheChosenName() {
    const QString packedPath = m_dir.filePath("theme.vxg.bz2");
    QByteArray packed;
    QCOMPARE(Bzip2::Compress(smallDatabase(), packed), int(DbOk));
    QVERIFY(WriteFile(packedPath, packed));
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(packedPath));
    QVERIFY(w.document().compressed());
    const QString plain = m_dir.filePath("plain.vxg");
    chooseFiles(w, plain);
    // Saving a file that was loaded compressed under a plain name writes bytes identical to the
    // uncompressed database, so the name, not the source, picks the form.
    QVERIFY(w.documents().SaveFlow());
    QCOMPARE(ReadFile(plain), smallDatabase());
    // A name ending in ".BZ2" in any case is written compressed again.
    const QString repacked = m_dir.filePath("again.vxg.Bz2");
    chooseFiles(w, repacked);
    QVERIFY(w.documents().SaveFlow());
    // "BZh" opens every bzip2 stream; reloading the file below checks the round trip.
    QVERIFY(ReadFile(repacked).startsWith("BZh"));
    QVERIFY(w.documents().LoadFile(repacked));
    QCOMPARE(w.database().GetElement(0, 2), QByteArray("BBBBBBBB"));
}

void TestMainWindow::headerEditsAreOneUndoableChange() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    auto* name = w.findChild<QLineEdit*>("efName");
    name->setText("NEWNAME");
    // setText alone changes nothing in the database; the edit is committed on editingFinished.
    emit name->editingFinished();
    QVERIFY(w.database().IsModified());
    QCOMPARE(w.database().GetHeader().name(), QByteArray("NEWNAME"));
    QCOMPARE(w.database().history()->count(), 1);
    auto* date = w.findChild<QDateEdit*>("edDate");
    date->setDate(QDate(2013, 10, 30));
    date->setDate(QDate(2013, 10, 31));
    // Two date changes in a row make a single history step, so the count rises from 1 to 2, not 3.
    QCOMPARE(w.database().history()->count(), 2); // one step for the date, however it was typed
    QCOMPARE(w.database().GetHeader().day(), 31);
    // "[*]" is the placeholder that Qt replaces with the modified mark.
    QVERIFY(w.windowTitle().endsWith("theme.vxg[*]"));
    QVERIFY(w.isWindowModified());
    w.Undo();
    QCOMPARE(w.database().GetHeader().day(), 24);
    QCOMPARE(date->date(), QDate(2012, 12, 24));
    w.Undo();
    QCOMPARE(name->text(), QStringLiteral("THEME"));
    QVERIFY(!w.database().IsModified());
    QVERIFY(!w.isWindowModified());
    // Exit asks to save an edited name.
    name->setText("OTHER");
    QStringList texts;
    // The first box confirms the exit; only after it opens is the save question armed, and that
    // question is answered No.
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Ok);
        AnswerNextModal([&](QWidget* second) {
            texts << qobject_cast<QMessageBox*>(second)->text();
            ClickMessageBox(second, QMessageBox::No);
        });
    });
    QVERIFY(w.documents().ExitCommand());
    QCOMPARE(texts, QStringList{"Save modified VXG file ?"});
}

// Loading and saving a compressed database run beside the window: its event
// loop keeps turning the whole time.
void TestMainWindow::compressedLoadAndSaveKeepTheEventLoopAlive() {
    QList<DbSection> sections{DbSection{"RAWD2000", 0, {}}};
    quint32 seed = 1;
    // 16 elements of 32 KiB, 512 KiB in all, filled with the top byte of each step of a linear
    // congruential generator.
    for (int i = 0; i < 16; ++i) {
        QByteArray element(32 * 1024, '\0');
        for (char& c : element)
            c = char((seed = seed * 1103515245u + 12345u) >> 24);
        sections[0].elements.append(element);
    }
    QByteArray packed;
    QCOMPARE(Bzip2::Compress(ContainerFormat::Write(DbHeader::Default(), sections, false), packed),
             int(DbOk));
    const QString path = m_dir.filePath("big.vxg.bz2");
    QVERIFY(WriteFile(path, packed));
    VXG_EDITOR w;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 1 ms timer counts ticks only if events are processed while LoadFile and SaveInPlace are
    // running.
    timer.start(1);
    QVERIFY(w.documents().LoadFile(path));
    QVERIFY2(ticks > 0, "the event loop stood still during the load");
    QCOMPARE(w.database().GetElementCount(0), 16);
    ticks = 0;
    QVERIFY(w.documents().SaveInPlace());
    QVERIFY2(ticks > 0, "the event loop stood still during the save");
    // The save has fully ended by the time SaveInPlace returns.
    QVERIFY(!w.documents().isBusy());
}

void TestMainWindow::menuSaveWritesInPlaceWithoutQuestions() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.database().SetElement(0, 0, "DDDD");
    // Any file dialog would create never.vxg, which the test later checks is absent.
    chooseFiles(w, m_dir.filePath("never.vxg")); // no dialog may open
    QAction* save = nullptr;
    int quitBindings = 0;
    // The Save action is found by its standard shortcut; Ctrl+Q must be bound to exactly one
    // action.
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->shortcut() == QKeySequence::Save)
            save = a;
        quitBindings += a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)) ? 1 : 0;
    }
    QCOMPARE(quitBindings, 1);
    QVERIFY(save && save->isEnabled());
    save->trigger();
    QVERIFY(!QFile::exists(m_dir.filePath("never.vxg")));
    // The new element bytes must appear after the 24 header bytes of the file on disk.
    QCOMPARE(ReadFile(m_path).mid(24, 200).contains("DDDD"), true);
    QVERIFY(!w.database().IsModified());
    QVERIFY(w.statusBar()->currentMessage().startsWith("Saved "));
}

void TestMainWindow::toolListFollowsTheImageSection_data() {
    QTest::addColumn<QList<int>>("elements");
    QTest::addColumn<QStringList>("entries");
    // Each row lists which of the 800 image slots hold data, and the tool entries expected for
    // them.
    QTest::newRow("background and compass")
        << QList<int>{0, 434} << QStringList{"2-Main page background", "3-Compass"};
    QTest::newRow("all three") << QList<int>{0, 434, 791}
                               << QStringList{"1-Car shape", "2-Main page background", "3-Compass"};
    QTest::newRow("none") << QList<int>{} << QStringList{};
}

void TestMainWindow::toolListFollowsTheImageSection() {
    QFETCH(QList<int>, elements);
    QFETCH(QStringList, entries);
    // 800 empty slots; only the listed ones get data.
    QList<QByteArray> images(800);
    for (int e : elements)
        images[e] = "IMAGDATA";
    QList<DbSection> sections{DbSection{"IMAG2000", 0, images}};
    const QString path = m_dir.filePath("tools.vxg");
    QVERIFY(WriteFile(path, ContainerFormat::Write(DbHeader::Default(), sections, false)));
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(path));
    QCOMPARE(w.toolEntries(), entries);
    auto* tools = w.findChild<QComboBox*>("btTool");
    QCOMPARE(tools->isEnabled(), !entries.isEmpty());
    // Item 0 is the "Tools" placeholder, followed by one item per entry.
    QCOMPARE(tools->count(), entries.size() + 1);
    QCOMPARE(tools->itemText(0), QStringLiteral("Tools"));
    QStringList menu;
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == "&Tools")
            for (QAction* entry : a->menu()->actions())
                menu << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    // Entries that open dialogs end in "..." and have a mnemonic.
    QStringList expected;
    // For example, "3-Compass" becomes "&3-Compass...". The separator appears only when there are
    // entries, and the two check items are always last.
    for (const QString& entry : entries)
        expected << u'&' + entry + (entry.endsWith("...") ? "" : "...");
    if (!expected.isEmpty())
        expected << QStringLiteral("-");
    expected << QStringLiteral("&Check database...") << QStringLiteral("Check &texts...");
    QCOMPARE(menu, expected);
}

void TestMainWindow::enterOpensTheRowLikeDoubleClick() {
    VXG_EDITOR w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    w.listPane().acView()->setFocus();
    w.listPane().setCursorRow(1);
    // Return on row 1 opens TXUR2000, just as a double click does.
    QTest::keyClick(w.listPane().acView(), Qt::Key_Return);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("TXUR2000"));
    // Tab is not used for moving between cells, so it leaves the table.
    QVERIFY(!w.listPane().acView()->tabKeyNavigation());
}

void TestMainWindow::neverLargerThanTheScreen() {
    VXG_EDITOR w;
    // The checks use the available geometry of the screen the window is on.
    const QSize screen = w.screen()->availableGeometry().size();
    QVERIFY(w.minimumSize().width() <= screen.width());
    QVERIFY(w.minimumSize().height() <= screen.height());
    QVERIFY(w.size().width() <= screen.width() && w.size().height() <= screen.height());
    QVERIFY(w.minimumSizeHint().width() <= screen.width());
}

void TestMainWindow::saveFlowWritesFileAndDescriptor() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    // The name change is not committed, yet SaveCommand still asks whether to save.
    w.findChild<QLineEdit*>("efName")->setText("RENAMED");
    const QString out = m_dir.filePath("saved.vxg");
    QStringList titles;
    chooseFiles(w, out, &titles);
    QString question;
    // The question is answered Yes, and the file dialog then answers with `out`.
    answerBox(QMessageBox::Yes, &question);
    w.documents().SaveCommand();
    QCOMPARE(question, QStringLiteral("Save modified VXG file ?"));
    QCOMPARE(titles, QStringList{"Save VXG file"});
    QCOMPARE(w.document().path(), out);
    const QByteArray saved = ReadFile(out);
    // Bytes 8 to 15 hold the name padded with NUL: "RENAMED" is 7 bytes plus one NUL.
    QCOMPARE(saved.mid(8, 8), QByteArray("RENAMED\0", 8));
    // Everything after the 24-byte header is unchanged, and a ".inf" descriptor is written beside
    // the file.
    QCOMPARE(saved.mid(24), smallDatabase().mid(24));
    QVERIFY(QFile::exists(out + ".inf"));
}

void TestMainWindow::exitAsksAndSaves() {
    VXG_EDITOR w;
    w.show();
    QVERIFY(w.documents().LoadFile(m_path));
    w.database().SetElement(0, 0, "CCCC");
    // Exit, then cancel the save dialog: the window stays.
    chooseFiles(w, QString());
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Ok);
        // Armed from inside the first callback, so it answers the save question that follows the
        // exit confirmation.
        answerBox(QMessageBox::Yes);
    });
    QVERIFY(!w.documents().ExitCommand());
    // Exit and answer No to saving: the window may close, nothing written.
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Ok);
        answerBox(QMessageBox::No);
    });
    QVERIFY(w.documents().ExitCommand());
    // Answering No lets the window close with the file on disk untouched.
    QCOMPARE(ReadFile(m_path), smallDatabase());
    // Cancel at the first question.
    answerBox(QMessageBox::Cancel);
    QVERIFY(!w.documents().ExitCommand());
}

// Every question before unsaved work would be dropped offers Yes, No and
// Cancel; Cancel, Escape and the close box keep the work and stop the flow
// (no file dialog, no load, the window stays).
void TestMainWindow::unsavedWorkSurvivesCancel_data() {
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("answer");
    // 4 flows × 3 answers give 12 rows, named like "load/escape".
    for (const char* flow : {"exit", "close", "load", "folder"})
        for (const char* answer : {"cancel", "escape", "closebox"})
            QTest::addRow("%s/%s", flow, answer) << QString(flow) << QString(answer);
}

void TestMainWindow::unsavedWorkSurvivesCancel() {
    QFETCH(QString, flow);
    QFETCH(QString, answer);
    VXG_EDITOR w;
    w.show();
    QVERIFY(w.documents().LoadFile(m_path));
    w.database().SetElement(0, 0, "CCCC");
    QStringList chosen;
    chooseFiles(w, m_path, &chosen);
    // Both choosers record their titles, so an empty `chosen` proves that no dialog opened.
    w.themeFolderMenu().setChooser([&chosen](const QString& title, bool) {
        chosen << title;
        return QString();
    });
    QStringList buttons;
    const auto answerQuestion = [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // QVERIFY and QCOMPARE here return only from the lambda, but a failure still fails the
        // test.
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Save modified VXG file ?"));
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(u'&');
        if (answer == "cancel")
            box->button(QMessageBox::Cancel)->click();
        else if (answer == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    };
    // Exit and closing first ask for confirmation; the save question comes second.
    if (flow == "exit" || flow == "close")
        AnswerNextModal([&](QWidget* box) {
            ClickMessageBox(box, QMessageBox::Ok); // "Exit VXG_EDITOR ?"
            AnswerNextModal(answerQuestion);
        });
    else
        AnswerNextModal(answerQuestion);
    if (flow == "exit")
        QVERIFY(!w.documents().ExitCommand());
    else if (flow == "close")
        QVERIFY(!w.close());
    else if (flow == "load")
        w.documents().LoadCommand();
    else
        w.themeFolderMenu().openFolder();
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "No", "Yes"}));
    QVERIFY(w.isVisible());
    QVERIFY(chosen.isEmpty());
    QVERIFY(w.database().IsModified());
    QCOMPARE(w.database().GetElement(0, 0), QByteArray("CCCC"));
    // Nothing was written to the file, and the edit is still held in memory.
    QCOMPARE(ReadFile(m_path), smallDatabase());
}

void TestMainWindow::undoFollowsTheHistory() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectElement("RAWD2000", 2);
    // Removing element 2 drops the empty slot 1 as well, which leaves one element.
    w.database().RemoveElement(0, 2); // drops the empty slot before it too
    QCOMPARE(w.database().GetElementCount(0), 1);
    w.Undo();
    QVERIFY(!w.database().IsModified());
    QCOMPARE(w.sectionTree()->topLevelItem(0)->child(0)->childCount(), 3);
    // Undo also restores the selection on the removed element.
    QCOMPARE(w.tree().SelectedElement(), 2);
    w.Redo();
    QVERIFY(w.database().IsModified());
    QCOMPARE(w.sectionTree()->topLevelItem(0)->child(0)->childCount(), 1);
}

} // namespace tst_mainwindow

VXG_TEST_MAIN(tst_mainwindow::TestMainWindow)
#include "tst_mainwindow.moc"
