#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileBatch.h"
#include "db/FileError.h"
#include "db/SaveLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSysInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_atomicfile {

using namespace TestSupport;

class TestAtomicFile : public QObject {
    Q_OBJECT
  private slots:
    void writesWholeFilesAndNothingElse_data();
    void writesWholeFilesAndNothingElse();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
    void batchesNestPerThread();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void writesThroughLinks_data();
    void writesThroughLinks();
    void namesTheCause();
    void heldLockIsNamed();
    void staleLockIsTakenOver();
    void unusableLockIsRefusedAtOnce_data();
    void unusableLockIsRefusedAtOnce();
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

void TestAtomicFile::refusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("cause");
    QTest::newRow("FIFO") << "fifo" << false << "pipe (FIFO)";
    QTest::newRow("link to a FIFO") << "fifo" << true << "pipe (FIFO)";
    QTest::newRow("folder") << "folder" << false << "a folder";
    QTest::newRow("link to a device") << "device" << true << "a device";
}

// A device, a pipe or a folder in the target's place is never replaced by a
// file, and a link to one stays a link to it.
void TestAtomicFile::refusesWhatIsNoRegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QString node = kind == "device" ? QStringLiteral("/dev/null") : dir.filePath("node");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(node));
    const QString path = throughLink ? dir.filePath("link") : node;
    if (throughLink)
        QVERIFY(QFile::link(node, path));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(node).constData(), &before), 0);
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    FileError error;
    QCOMPARE(AtomicFile::Write(path, "bytes", &error), int(DbCannotCreate));
    QVERIFY2(error.cause.contains(cause) && error.cause.contains("not a regular file"),
             qPrintable(error.cause));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(node).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);
    if (throughLink)
        QCOMPARE(QFileInfo(path).symLinkTarget(), node);
}

void TestAtomicFile::writesThroughLinks_data() {
    QTest::addColumn<QStringList>("links"); // each link points at the next; the last at "target"
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("relative");
    QTest::newRow("link to a file") << QStringList{"link"} << true << false;
    QTest::newRow("relative link") << QStringList{"link"} << true << true;
    QTest::newRow("link to a link") << QStringList{"link", "middle"} << true << false;
    QTest::newRow("link to no file yet") << QStringList{"link"} << false << true;
}

// A link as the output: the file it points at gets the bytes, the link stays.
void TestAtomicFile::writesThroughLinks() {
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QFETCH(bool, relative);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    const QString target = dir.filePath("sub/target.vxg");
    if (targetExists)
        QVERIFY(WriteFile(target, "old"));
    for (int i = 0; i < links.size(); ++i) {
        const QString next = i + 1 < links.size() ? dir.filePath(links[i + 1]) : target;
        const QByteArray pointsAt =
            relative ? QFile::encodeName(QDir(dir.path()).relativeFilePath(next)) : QFile::encodeName(next);
        QCOMPARE(::symlink(pointsAt.constData(), QFile::encodeName(dir.filePath(links[i])).constData()), 0);
    }
    QCOMPARE(AtomicFile::Write(dir.filePath(links.first()), "new bytes"), int(DbOk));
    QCOMPARE(ReadFile(target), QByteArray("new bytes"));
    for (const QString& link : links)
        QVERIFY(QFileInfo(dir.filePath(link)).isSymLink());
    QCOMPARE(QDir(dir.filePath("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"target.vxg"});
}

void TestAtomicFile::namesTheCause() {
    QTemporaryDir dir;
    FileError error;
    QCOMPARE(AtomicFile::Write(dir.filePath("missing/x.vxg"), "bytes", &error), int(DbCannotCreate));
    QVERIFY2(error.cause.contains("No such file or directory"), qPrintable(error.cause));
    QVERIFY(error.repeats());
}

// Another save of the same file holds the lock: it is waited for a moment,
// then named (program and process).
void TestAtomicFile::heldLockIsNamed() {
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.vxg");
    QLockFile other(path + ".lock");
    QVERIFY(other.tryLock(0));
    SaveLock lock(path);
    QString holder;
    QVERIFY(!lock.acquire(100, &holder));
    QVERIFY2(holder.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(holder));
    other.unlock();
    QVERIFY(lock.acquire(0));
    QVERIFY(QFileInfo::exists(path + ".lock"));
}

// A lock left by a program that ended without releasing it is taken over.
void TestAtomicFile::staleLockIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.vxg");
    // Process numbers this high are never handed out.
    QVERIFY(WriteFile(path + ".lock", "2147483600\nvxgtool\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
    SaveLock lock(path);
    QVERIFY(lock.acquire(1000));
}

// A pipe, a link to /dev/zero or a folder where the lock file goes would
// block every save for good, spin, or pass for a lock someone holds: each is
// refused at once, saying what stands there.
void TestAtomicFile::unusableLockIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("pipe") << "fifo"
                          << "it is a pipe (FIFO), not a regular file";
    QTest::newRow("link to /dev/zero") << "devzero"
                                       << "it is a symbolic link, which is not followed";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a regular file";
}

void TestAtomicFile::unusableLockIsRefusedAtOnce() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath("theme.vxg");
    const QByteArray lockName = QFile::encodeName(path + ".lock");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(lockName.constData(), 0600), 0);
    else if (kind == "devzero")
        QVERIFY(QFile::link("/dev/zero", path + ".lock"));
    else
        QVERIFY(QDir().mkdir(path + ".lock"));
    SaveLock lock(path);
    QString why;
    QVERIFY(!lock.acquire(100, &why));
    QVERIFY2(why.contains(path + ".lock") && why.contains(said), qPrintable(why));
}

} // namespace tst_atomicfile

VXG_TEST_GUILESS_MAIN(tst_atomicfile::TestAtomicFile)
#include "tst_atomicfile.moc"
