// The tests answer file dialogs through TestSupport::AcceptFileDialog. A
// dialog proposes a name of its own, and once its name field has the focus
// selectFile() no longer replaces that name: answered so, the dialog looked
// for the proposed file and waited on its "File not found" box. These cases
// give the name field the focus first, as a busy machine sometimes did.
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_acceptfiledialog {

class tst_AcceptFileDialog : public QObject {
    Q_OBJECT
  private slots:
    void picksTheFileWhileTheNameFieldHasTheFocus_data();
    void picksTheFileWhileTheNameFieldHasTheFocus();
};

void tst_AcceptFileDialog::picksTheFileWhileTheNameFieldHasTheFocus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("existing file") << "picture.bmp" << true;
    QTest::newRow("missing file: rejected, not left waiting") << "nowhere.bmp" << false;
}

void tst_AcceptFileDialog::picksTheFileWhileTheNameFieldHasTheFocus() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(TestSupport::WriteFile(dir.filePath("picture.bmp"), "BM"));
    QFileDialog dialog(nullptr, QStringLiteral("Select import image TXUR0001"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.selectFile(QStringLiteral("TXUR0001.BMP")); // proposed, and not there
    bool focused = false, answered = false;
    TestSupport::AnswerNextModal([&](QWidget* w) {
        auto* field = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        w->activateWindow();
        if (field && QTest::qWaitForWindowActive(w)) {
            field->setFocus();
            focused = field->hasFocus();
        }
        answered = TestSupport::AcceptFileDialog(w, dir.filePath(name));
    });
    const int result = dialog.exec();
    QVERIFY(focused);
    QCOMPARE(answered, accepted);
    QCOMPARE(result == QDialog::Accepted, accepted);
    if (accepted)
        QCOMPARE(dialog.selectedFiles(), QStringList{dir.filePath(name)});
}

} // namespace tst_acceptfiledialog

VXG_TEST_MAIN(tst_acceptfiledialog::tst_AcceptFileDialog)
#include "tst_acceptfiledialog.moc"
