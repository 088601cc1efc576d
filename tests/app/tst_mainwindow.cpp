#include "TestSupport.h"
#include "app/gui/VXG_EDITOR.h"
#include "db/ContainerFormat.h"
#include "db/DatabaseFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;

namespace {

QByteArray smallDatabase() {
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

// Answers the save dialog with `path`.
void answerFileDialog(const QString& path) {
    AnswerNextModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        // Typing the whole path does not depend on the folder view having loaded.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

void answerBox(int button, QString* text = nullptr) {
    AnswerNextModal([button, text](QWidget* w) { ClickMessageBox(w, button, text); });
}

}  // namespace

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
    void undoFollowsTheHistory();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestMainWindow::init() {
    m_path = m_dir.filePath("theme.vxg");
    QVERIFY(WriteFile(m_path, smallDatabase()));
}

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
    QVERIFY(w.LoadFile(m_path));
    QTreeWidgetItem* root = w.sectionTree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("theme.vxg"));
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(0)->childCount(), 3);  // empty slots have nodes too
    QCOMPARE(root->child(0)->child(1)->text(0), QStringLiteral("RAWD_0001"));
    QCOMPARE(w.findChild<QLineEdit*>("efSign")->text(), QStringLiteral("GDBF2000"));
    QCOMPARE(w.findChild<QLineEdit*>("efName")->text(), QStringLiteral("THEME"));
    QVERIFY(w.findChild<QWidget*>("btSave")->isEnabled());
    QStandardItemModel* m = w.viewModel();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->item(0, 1)->text(), QStringLiteral("00000018"));
    QCOMPARE(m->item(0, 2)->text(), QStringLiteral("0000002C"));  // 16 + 16 + 12 bytes
    QCOMPARE(m->item(1, 1)->text(), QStringLiteral("00000044"));
    QCOMPARE(m->item(1, 3)->text(), QStringLiteral("001B"));
    // Columns sort by their text.
    w.acView()->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral("ZZZZ2000"));
}

void TestMainWindow::summaryDoubleClickSelectsSection() {
    VXG_EDITOR w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.LoadFile(m_path));
    w.setCursorRow(1);
    const QPoint at = w.acView()->visualRect(w.viewModel()->index(1, 0)).center();
    QTest::mouseClick(w.acView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.acView()->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("TXUR2000"));
    QCOMPARE(w.GetSelectedSection(), 1);
    QCOMPARE(w.GetSelectedElement(), -1);
}

void TestMainWindow::elementNodesNameTheirSlot() {
    VXG_EDITOR w;
    QVERIFY(w.LoadFile(m_path));
    w.SelectElementNode("TXUR2000", 26);
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("TXUR_001A"));
    QCOMPARE(w.GetSelectedElement(), 26);
    QCOMPARE(w.GetSelectedSection(), 1);
    w.SelectElementNode("TXUR2000", 27);  // no such node: nothing moves
    QCOMPARE(w.GetSelectedElement(), 26);
}

void TestMainWindow::loadErrorIsReported() {
    VXG_EDITOR w;
    QVERIFY(w.LoadFile(m_path));
    QVERIFY(WriteFile(m_dir.filePath("bad.vxg"), QByteArray("NOTADB00").append(QByteArray(16, '\0'))));
    QString text;
    answerBox(QMessageBox::Ok, &text);
    QVERIFY(!w.LoadFile(m_dir.filePath("bad.vxg")));
    QCOMPARE(text, QStringLiteral("Error loading VXG file. code : -1"));
    // The window still shows the previous file.
    QCOMPARE(w.currentPath(), m_path);
}

void TestMainWindow::saveFlowWritesFileAndDescriptor() {
    VXG_EDITOR w;
    QVERIFY(w.LoadFile(m_path));
    w.findChild<QLineEdit*>("efName")->setText("RENAMED");
    const QString out = m_dir.filePath("saved.vxg");
    QString question;
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Yes, &question);
        answerFileDialog(out);
    });
    w.SaveCommand();
    QCOMPARE(question, QStringLiteral("Save modified VXG file ?"));
    QCOMPARE(w.currentPath(), out);
    const QByteArray saved = ReadFile(out);
    QCOMPARE(saved.mid(8, 8), QByteArray("RENAMED\0", 8));
    QCOMPARE(saved.mid(24), smallDatabase().mid(24));
    QVERIFY(QFile::exists(out + ".inf"));
}

void TestMainWindow::exitAsksAndSaves() {
    VXG_EDITOR w;
    w.show();
    QVERIFY(w.LoadFile(m_path));
    w.database().SetElement(0, 0, "CCCC");
    // Exit, then cancel the save dialog: the window stays.
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Ok);
        AnswerNextModal([&](QWidget* save) {
            ClickMessageBox(save, QMessageBox::Yes);
            AnswerNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        });
    });
    QVERIFY(!w.ExitCommand());
    // Exit and answer No to saving: the window may close, nothing written.
    AnswerNextModal([&](QWidget* box) {
        ClickMessageBox(box, QMessageBox::Ok);
        answerBox(QMessageBox::No);
    });
    QVERIFY(w.ExitCommand());
    QCOMPARE(ReadFile(m_path), smallDatabase());
    // Cancel at the first question.
    answerBox(QMessageBox::Cancel);
    QVERIFY(!w.ExitCommand());
}

void TestMainWindow::undoFollowsTheHistory() {
    VXG_EDITOR w;
    QVERIFY(w.LoadFile(m_path));
    w.SelectElementNode("RAWD2000", 2);
    w.database().RemoveElement(0, 2);  // drops the empty slot before it too
    QCOMPARE(w.database().GetElementCount(0), 1);
    w.Undo();
    QVERIFY(!w.database().IsModified());
    QCOMPARE(w.sectionTree()->topLevelItem(0)->child(0)->childCount(), 3);
    QCOMPARE(w.GetSelectedElement(), 2);
    w.Redo();
    QVERIFY(w.database().IsModified());
    QCOMPARE(w.sectionTree()->topLevelItem(0)->child(0)->childCount(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
