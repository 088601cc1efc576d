#include "TestSupport.h"
#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestSupport;

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void writesWholeFilesAndNothingElse_data();
    void writesWholeFilesAndNothingElse();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
    void batchesNestPerThread();
};

void TestAtomicFile::writesWholeFilesAndNothingElse_data() {
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("new file") << false << false;
    QTest::newRow("replaced file") << false << true;
    QTest::newRow("new file in a batch") << true << false;
    QTest::newRow("replaced file in a batch") << true << true;
}

// Whichever way a file is written (unnamed and linked in, or under a
// temporary name and renamed), the folder ends with exactly the target, its
// bytes, and the permissions a replaced file had.
void TestAtomicFile::writesWholeFilesAndNothingElse() {
    QFETCH(bool, inBatch);
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    const QString path = dir.filePath("TXUR0001.BMP");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (replaces) {
        QVERIFY(WriteFile(path, "old and longer than the new bytes"));
        QVERIFY(QFile::setPermissions(path, permissions));
    }
    const QByteArray bytes = QByteArray(100000, 'x') + "end";
    std::unique_ptr<FileBatch> batch(inBatch ? new FileBatch : nullptr);
    QCOMPARE(AtomicFile::Write(path, bytes), int(DbOk));
    if (batch)
        QVERIFY(batch->finish());
    QCOMPARE(ReadFile(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"TXUR0001.BMP"});
    if (replaces) {
        const auto modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                              QFile::ExeOther;
        QCOMPARE(QFile::permissions(path) & modeBits, permissions);
    }
}

void TestAtomicFile::refusesWhatItCannotWrite_data() {
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("alone") << false;
    QTest::newRow("in a batch") << true;
}

// A folder in the target's place is left alone, and a missing folder is
// reported, not created; neither leaves anything behind.
void TestAtomicFile::refusesWhatItCannotWrite() {
    QFETCH(bool, inBatch);
    QTemporaryDir dir;
    const QString folder = dir.filePath("TXUR0002.BMP");
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<FileBatch> batch(inBatch ? new FileBatch : nullptr);
    QCOMPARE(AtomicFile::Write(folder, "bytes"), int(DbCannotCreate));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(AtomicFile::Write(dir.filePath("missing/TXUR0003.BMP"), "bytes"), int(DbCannotCreate));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"TXUR0002.BMP"});
}

void TestAtomicFile::batchesNestPerThread() {
    QCOMPARE(FileBatch::Current(), nullptr);
    {
        FileBatch outer;
        {
            FileBatch inner;
            QCOMPARE(FileBatch::Current(), &inner);
        }
        QCOMPARE(FileBatch::Current(), &outer);
    }
    QCOMPARE(FileBatch::Current(), nullptr);
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
