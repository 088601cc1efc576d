/*
 * Drives the editor window end to end through its theme-folder menu: exporting an open database as
 * a folder and reopening it, the folder dialog that may create the folder typed into it, and
 * comparing the open database with another file. Each test replaces the menu's chooser with a
 * lambda that returns a fixed path, so no file dialog appears. Modal dialogs are answered by
 * handing AnswerNextModal a handler before the call that opens them. Every file is written into
 * one temporary directory that the tests of the class share, so each test uses names of its own.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "ThemeFixtures.h"
#include "app/gui/ThemeFolderMenu.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/FolderDialog.h"
#include "app/gui/VXG_EDITOR.h"
#include "sample/SampleDatabase.h"
#include "theme/gui/ThemeCompareDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ThemeWindow {

using namespace TestSupport;

namespace {

// Returns the first item at any depth whose column-0 text matches text exactly, or nullptr when
// there is none.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

// m_dir is created once with the test object and holds every file the tests write; QTemporaryDir
// removes it again when the object is destroyed.
class TestThemeWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

  private slots:
    // Round trip: a database file is exported as a folder, and the folder is opened in a fresh
    // window. The store it loads must write out the original file byte for byte, and the folder
    // must also reach Recent files and load again from there.
    void exportedFolderOpensAsTheSameDatabase() {
        const QString file = m_dir.filePath("sample.vxg");
        QVERIFY(WriteFile(file, SampleDatabase::Build(false)));
        const QString folder = m_dir.filePath("exported");
        VXG_EDITOR w;
        // Nothing to export or compare before a database is open.
        QVERIFY(!w.themeFolderMenu().exportAction()->isEnabled());
        QVERIFY(!w.themeFolderMenu().compareAction()->isEnabled());
        QVERIFY(w.documents().LoadFile(file));
        QVERIFY(w.themeFolderMenu().exportAction()->isEnabled());
        // The chooser is given a caption and whether a folder is wanted; any request for a file
        // gets an empty answer, so only a folder choice can lead to the export.
        w.themeFolderMenu().setChooser(
            [&](const QString&, bool isFolder) { return isFolder ? folder : QString(); });
        w.themeFolderMenu().exportFolder();
        // theme.json in the folder shows that the export wrote its files, and the status bar
        // reports a count of files and the target.
        QVERIFY(QFile::exists(folder + "/theme.json"));
        QVERIFY2(w.statusBar()->currentMessage().startsWith("Exported "),
                 qPrintable(w.statusBar()->currentMessage()));
        QVERIFY(w.statusBar()->currentMessage().contains(" files to "));

        // A second window, so that nothing from the exporting window carries over into the one
        // that opens the folder.
        VXG_EDITOR opened;
        opened.themeFolderMenu().setChooser([&](const QString&, bool) { return folder; });
        opened.themeFolderMenu().openFolder();
        // Written serialises the loaded store; equality with the original bytes means the folder
        // held the whole database.
        QCOMPARE(ThemeFixtures::Written(opened.database().store()), ReadFile(file));
        QCOMPARE(opened.findChild<QLineEdit*>("esFileName")->text(), folder);
        QVERIFY(opened.document().path().isEmpty()); // Save asks for a database file
        QCOMPARE(opened.sectionTree()->topLevelItemCount(), 1);
        // The folder names the window and the tree, and comes back through Recent files.
        QCOMPARE(opened.sectionTree()->topLevelItem(0)->text(0), QStringLiteral("exported"));
        QVERIFY2(opened.windowTitle().contains(" - exported"), qPrintable(opened.windowTitle()));
        // The opened folder heads the recent list, stored as an absolute path.
        QCOMPARE(DocumentManager::RecentFiles().value(0), QFileInfo(folder).absoluteFilePath());
        VXG_EDITOR recent;
        // LoadIfSaved is given that recent entry, which is a folder path, and must load it just as
        // it would a database file.
        QVERIFY(recent.documents().LoadIfSaved(DocumentManager::RecentFiles().value(0)));
        QCOMPARE(ThemeFixtures::Written(recent.database().store()), ReadFile(file));
    }

    // The export's folder chooser makes a folder typed by a new name; the
    // other choosers take only folders that exist.
    void exportChooserMakesANewFolder() {
        // creates true is the export dialog, which may make the typed folder; false is a dialog
        // that accepts only folders that already exist.
        for (bool creates : {true, false}) {
            const QString name = creates ? QStringLiteral("made") : QStringLiteral("not-made");
            FolderDialog dialog(nullptr, QStringLiteral("Export as folder"), creates);
            dialog.setDirectory(m_dir.path());
            // The name is typed into the dialog's own name field, looked up by object name, as a
            // user would type it.
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(name);
            // Without creating, accept finds no such folder and raises a message box; its handler
            // is set before accept so the test does not wait on it.
            if (!creates)
                AnswerNextModal([](QWidget* box) { box->close(); }); // "Directory not found"
            dialog.accept();
            // Afterwards the folder exists, and the dialog counts as accepted, only in the case
            // that may create it.
            QCOMPARE(QFileInfo(m_dir.filePath(name)).isDir(), creates);
            QCOMPARE(dialog.result() == QDialog::Accepted, creates);
        }
    }

    // The two files differ in one texture (last Texture argument 1 against 2) and in the second of
    // two text elements. The compare dialog must list both differences and show pictures for the
    // texture, and a double click on the text difference must select that element in the window's
    // section tree.
    void compareShowsTheDifferencesAndGoesToOne() {
        DbStore a;
        QVERIFY(ThemeFixtures::Load(
            a, {{"TXUR2000", {ThemeFixtures::Texture(TextureBmp32, 4, 4, 1)}},
                {"TEXT2000",
                 {QByteArray::fromHex("0000000000480000"), QByteArray::fromHex("0000000000490000")}}}));
        const QString before = m_dir.filePath("a.vxg"), after = m_dir.filePath("b.vxg");
        QVERIFY(WriteFile(before, ThemeFixtures::Written(a)));
        QVERIFY(WriteFile(
            after, ThemeFixtures::Container({{"TXUR2000", {ThemeFixtures::Texture(TextureBmp32, 4, 4, 2)}},
                                             {"TEXT2000",
                                              {QByteArray::fromHex("0000000000480000"),
                                               QByteArray::fromHex("00000000004A0000")}}})));
        VXG_EDITOR w;
        w.show();
        QVERIFY(w.documents().LoadFile(before));
        w.themeFolderMenu().setChooser([&](const QString&, bool) { return after; });
        bool seen = false;
        // The handler runs while compareWith holds the dialog open; seen proves it ran, since a
        // failing QVERIFY inside the lambda returns only from the lambda.
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ThemeCompareDlg*>(modal);
            QVERIFY(dialog);
            seen = true;
            QTreeWidget* tree = dialog->tree();
            // Differences are grouped under their section; the first child is the changed element,
            // labelled by its four-digit index.
            QTreeWidgetItem* texture = Find(tree, "TXUR2000")->child(0);
            QCOMPARE(texture->text(0), QString("0000"));
            tree->setCurrentItem(texture);
            // With the texture selected, pictures 0 and 1 are not null and picture 2 has the
            // texture's 4 x 4 size.
            QVERIFY(!dialog->shownPicture(0).isNull());
            QVERIFY(!dialog->shownPicture(1).isNull());
            QCOMPARE(dialog->shownPicture(2).size(), QSize(4, 4));
            // The first text element is equal in both files, so the only child is element 0001,
            // whose column 2 shows the value the test expects.
            QTreeWidgetItem* text = Find(tree, "TEXT2000")->child(0);
            QCOMPARE(text->text(0), QString("0001"));
            QCOMPARE(text->child(0)->text(2), QString("\"J\""));
            // Double clicking a difference goes to it: once the dialog has closed, the main tree's
            // current item is that element, TEXT_0001.
            emit tree->itemDoubleClicked(text, 0);
        });
        w.themeFolderMenu().compareWith();
        QVERIFY(seen);
        QCOMPARE(w.sectionTree()->currentItem()->text(0), QString("TEXT_0001"));
    }
};

} // namespace tst_ThemeWindow

VXG_TEST_MAIN(tst_ThemeWindow::TestThemeWindow)
#include "tst_ThemeWindow.moc"
