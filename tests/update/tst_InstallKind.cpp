#include "TestRegistry.h"
#include "selfupdate/InstallFolder.h"
#include "selfupdate/InstallKind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_InstallKind {

// An installed program (bin/ beside lib/vxg-editor/installed) never takes
// an update into its own folder, whoever runs it; an unpacked copy does.
class TestInstallKind : public QObject {
    Q_OBJECT
  private slots:
    void installedTreeIsManaged();
};

void TestInstallKind::installedTreeIsManaged() {
    QTemporaryDir root;
    const QString bin = root.filePath("usr/bin");
    QVERIFY(QDir().mkpath(bin));
    QCOMPARE(InstallFolder::Probe(bin), InstallFolder::State::Writable);
    QVERIFY(!InstallKind::IsManaged(bin));

    QVERIFY(QDir().mkpath(root.filePath("usr/lib/vxg-editor")));
    QFile marker(root.filePath("usr/lib/vxg-editor/installed"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QVERIFY(InstallKind::IsManaged(bin));
    QCOMPARE(InstallFolder::Probe(bin), InstallFolder::State::Managed);
    QString text, detail;
    InstallFolder::Explain(InstallFolder::State::Managed, bin, text, detail);
    QVERIFY2(text.contains("package manager") && detail.contains("Update it through the package manager"),
             qPrintable(text + '\n' + detail));
}

} // namespace tst_InstallKind

VXG_TEST_GUILESS_MAIN(tst_InstallKind::TestInstallKind)
#include "tst_InstallKind.moc"
