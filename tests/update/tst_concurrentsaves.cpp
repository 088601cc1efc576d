// Two programs saving the same database at once: each save writes the file
// and its descriptor under one lock, so the pair always matches, and a
// save that finds the lock held too long says who holds it.
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/CheckReport.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "descriptor/DescriptorCheck.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_concurrentsaves {

using namespace TestSupport;

class TestConcurrentSaves : public QObject {
    Q_OBJECT
  private slots:
    void descriptorMatchesTheFileLeft();
    void heldLockIsNamed();
};

void TestConcurrentSaves::descriptorMatchesTheFileLeft() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vxg"), b = dir.filePath("b.vxg"), out = dir.filePath("out.vxg");
    GraphicDB db;
    QCOMPARE(db.LoadBytes(SampleDatabase::Build(false), false), int(DbOk));
    QCOMPARE(DatabaseFile::Save(db, a, false), int(DbOk));
    const int texts = db.FindSection("TEXT");
    QVERIFY(texts >= 0);
    QCOMPARE(db.SetElement(texts, 0, QByteArray(64, '\x01')), int(DbOk));
    QCOMPARE(DatabaseFile::Save(db, b, false), int(DbOk));

    for (int round = 0; round < 4; ++round) {
        QProcess first, second;
        first.start(VXGTOOL_PATH, {"copy", a, out});
        second.start(VXGTOOL_PATH, {"copy", b, out});
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        GraphicDB left;
        bool compressed = false;
        QCOMPARE(DatabaseFile::Load(left, out, compressed), int(DbOk));
        CheckReport report(left);
        DescriptorCheck::Check(report, out);
        QVERIFY2(report.problems().isEmpty(), qPrintable(CheckReport::LineOf(report.problems().value(0))));
    }
    QVERIFY(!QFileInfo::exists(out + ".lock"));
}

void TestConcurrentSaves::heldLockIsNamed() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vxg"), out = dir.filePath("out.vxg");
    QVERIFY(WriteFile(a, SampleDatabase::Build(false)));
    QLockFile held(out + ".lock");
    QVERIFY(held.tryLock(0));
    QByteArray err;
    QCOMPARE(RunTool({"copy", a, out}, nullptr, &err), 1);
    QVERIFY2(err.startsWith("Error saving VXG file. code : -4"), err.constData());
    QVERIFY2(err.contains("another program is saving it") &&
                 err.contains(QByteArray::number(QCoreApplication::applicationPid())),
             err.constData());
    QVERIFY(!QFileInfo::exists(out));
}

} // namespace tst_concurrentsaves

VXG_TEST_GUILESS_MAIN(tst_concurrentsaves::TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
