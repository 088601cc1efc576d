/*
 * Drives RawDataView through a FakeViewHost against a database whose RAWD2000 section holds an
 * archive without entries, an empty element and a four-entry archive. Show lists either the
 * section's elements or one element's entries in the host's model. The selection then decides
 * which buttons and menu entries are enabled. ExportTo and ImportFrom run over chosen entries. A
 * failing entry raises a message box that MessageBoxCloser answers, and that answer decides
 * whether the run goes on.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "MessageBoxCloser.h"
#include "TextFixtures.h"
#include "text/RawDataRecord.h"
#include "text/gui/RawDataView.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_RawDataView {

using namespace TextFixtures;

class tst_RawDataView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void sectionListsEveryElement();
    void entryListAndButtons();
    void menuFollowsSelection_data();
    void menuFollowsSelection();
    void exportAsksOnFailure_data();
    void exportAsksOnFailure();
    void importAsksOnFailure_data();
    void importAsksOnFailure();

  private:
    // Clears the old selection and then selects whole rows, so the view sees exactly the given
    // rows.
    void selectRows(const QList<int>& rows);
    bool writeFile(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // init makes a fresh host and database before each test, while m_view is the same object for
    // all tests.
    std::unique_ptr<FakeViewHost> m_host;
    RawDataView m_view;
    QByteArray m_element;
};

void tst_RawDataView::init() {
    m_host = std::make_unique<FakeViewHost>();
    // "../evil.bin" is refused on export because of its name; "sub\\c.bin" needs a subfolder.
    m_element = RawElement({"a.bin", "../evil.bin", "sub\\c.bin", "d.bin"}, {"1111", "2222", "33", "444444"});
    // Index 0 is an archive without entries, index 1 an empty element, and index 2 the four-entry
    // archive.
    QVERIFY(MakeDatabase(m_host->database(), {{"RAWD2000", {RawElement({}, {}), {}, m_element}}}));
}

void tst_RawDataView::selectRows(const QList<int>& rows) {
    QItemSelectionModel* selection = m_host->acView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(m_host->viewModel()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void tst_RawDataView::sectionListsEveryElement() {
    // Element -1 asks for the section list, one row per element.
    m_view.Show(*m_host, true, 0, -1);
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->item(1, 0)->text(), QString("0001"));
    QCOMPARE(model->item(1, 1)->text(), QString("RAWData parameter"));
    QCOMPARE(m_host->columnWidths, (QList<int>{100, 900}));
    m_host->setCursorRow(2);
    // Double-clicking an element row sends one request to the host to open that node.
    m_host->doubleClick();
    QCOMPARE(m_host->listedNodeRequests, 1);
}

void tst_RawDataView::entryListAndButtons() {
    m_view.Show(*m_host, true, 0, -1);
    m_view.Show(*m_host, false, 0, 2); // same section, element node
    QStandardItemModel* model = m_host->viewModel();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("name"));
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->item(2, 1)->text(), QString("sub\\c.bin"));
    // The size column holds a number (6 for "444444"), which is what lets the sort below compare
    // sizes as numbers.
    QCOMPARE(model->item(3, 2)->data(Qt::DisplayRole).toInt(), 6);
    QVERIFY(!m_host->btExport()->isEnabled());
    selectRows({0, 2});
    QVERIFY(m_host->btExport()->isEnabled());
    QVERIFY(m_host->btImport()->isEnabled());
    // Modify needs exactly one selected row.
    QVERIFY(!m_host->btModify()->isEnabled());
    QCOMPARE(m_view.SelectedEntries(), (QList<int>{0, 2}));
    selectRows({3});
    QVERIFY(m_host->btModify()->isEnabled());

    m_host->acView()->sortByColumn(2, Qt::DescendingOrder); // by size, as numbers
    QCOMPARE(model->item(0, 1)->text(), QString("d.bin"));
    QCOMPARE(model->item(3, 1)->text(), QString("sub\\c.bin"));

    m_view.Show(*m_host, true, 0, 0); // an archive without entries
    QCOMPARE(m_host->viewModel()->rowCount(), 0);
}

void tst_RawDataView::menuFollowsSelection_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<bool>>("enabled");
    // Separators count as enabled entries; with no selection Import, Export and Modify are off.
    QTest::newRow("none") << QList<int>{} << QStringList{"Select all", "-", "Import", "Export", "-", "Modify"}
                          << QList<bool>{true, true, false, false, true, false};
    QTest::newRow("one") << QList<int>{1} << QStringList{"Select all", "-", "Import", "Export", "-", "Modify"}
                         << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("two") << QList<int>{1, 2} << QStringList{"Select all",       "-", "Import selection",
                                                            "Export selection", "-", "Modify"}
                         << QList<bool>{true, true, true, true, true, false};
    // Select all turns off once every row is selected, and Modify is off with more than one row.
    QTest::newRow("all") << QList<int>{0, 1, 2, 3} << QStringList{"Select all",       "-", "Import selection",
                                                                  "Export selection", "-", "Modify"}
                         << QList<bool>{false, true, true, true, true, false};
}

void tst_RawDataView::menuFollowsSelection() {
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, entries);
    QFETCH(QList<bool>, enabled);
    m_view.Show(*m_host, true, 0, 2);
    selectRows(rows);
    const auto menu = m_host->menuEntries();
    QCOMPARE(menu.size(), entries.size());
    for (int i = 0; i < menu.size(); ++i) {
        QCOMPARE(menu[i].first, entries[i]);
        QCOMPARE(menu[i].second, enabled[i]);
    }
}

void tst_RawDataView::exportAsksOnFailure_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("OK goes on") << QMessageBox::Ok
                                << QStringList{"Error exporting file ../evil.bin", "Export done."};
    QTest::newRow("Cancel stops") << QMessageBox::Cancel << QStringList{"Error exporting file ../evil.bin"};
}

void tst_RawDataView::exportAsksOnFailure() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, messages);
    m_view.Show(*m_host, true, 0, 2);
    QTemporaryDir parent;
    const QString folder = parent.filePath("out");
    QVERIFY(QDir().mkpath(folder));
    // The question must be the window that takes the answer: no progress window over or beside it.
    bool progressShown = false;
    MessageBoxCloser closer({answer});
    // Runs while a message box is up and records whether any progress dialog is visible at that
    // moment.
    closer.whileShown = [&] {
        for (auto* p : m_host->window()->findChildren<QProgressDialog*>())
            progressShown = progressShown || p->isVisible();
    };
    // The entries go in order, so entry 1 fails after a.bin is written and before sub\\c.bin is.
    m_view.ExportTo(folder, {0, 1, 2});
    QCOMPARE(closer.texts.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(closer.texts[i].startsWith(messages[i]), qPrintable(closer.texts[i]));
    QVERIFY(!progressShown);
    QCOMPARE(readFile(folder + "/a.bin"), QByteArray("1111"));
    QVERIFY(!QFile::exists(parent.filePath("evil.bin")));
    // sub/c.bin exists only when OK let the export go past the failure.
    QCOMPARE(QFile::exists(folder + "/sub/c.bin"), answer == QMessageBox::Ok);
}

void tst_RawDataView::importAsksOnFailure_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("OK stores the rest") << QMessageBox::Ok << true;
    QTest::newRow("Cancel stores nothing") << QMessageBox::Cancel << false;
}

void tst_RawDataView::importAsksOnFailure() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, stored);
    m_view.Show(*m_host, true, 0, 2);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.bin"), "AAAA"));
    QVERIFY(writeFile(dir.filePath("d.bin"), "DDDDDDD")); // one byte too long
    MessageBoxCloser closer({answer});
    // Entry 0 fits and entry 3 fails; what was read for entry 0 is stored only if the run ends
    // with OK.
    m_view.ImportFrom(dir.path(), {0, 3});
    QVERIFY(closer.texts.value(0).startsWith("Error importing file d.bin"));
    QCOMPARE(closer.texts.value(1),
             stored ? QString("Import done. 1 of 2 files imported; 1 skipped.") : QString());
    const RawDataRecord record(m_host->database().GetElement(0, 2));
    QCOMPARE(record.Data(0), stored ? QByteArray("AAAA") : QByteArray("1111"));
    QCOMPARE(record.Data(3), QByteArray("444444"));
    // The database is marked modified only when something was stored.
    QCOMPARE(m_host->database().IsModified(), stored);
}

} // namespace tst_RawDataView

VXG_TEST_MAIN(tst_RawDataView::tst_RawDataView)
#include "tst_RawDataView.moc"
