// What a name stands for, as both branches of FileKind tell it (the
// portable one is built with VXG_PORTABLE_FALLBACK). The nodes are made with
// POSIX calls: pipes, sockets and links are what a refusal must recognise.
#include "TestRegistry.h"
#include "db/FileKind.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_filekind {

class TestFileKind : public QObject {
    Q_OBJECT
  private slots:
    void tellsWhatANameStandsFor_data();
    void tellsWhatANameStandsFor();
    void linkTargetsLeadFromTheLinksFolder_data();
    void linkTargetsLeadFromTheLinksFolder();
    void modeIsThePermissionBits();
};

void TestFileKind::tellsWhatANameStandsFor_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("followed"); // Of: links followed
    QTest::addColumn<int>("itself");   // OfName
    QTest::addColumn<QString>("cause");
    QTest::newRow("file") << "file" << int(FileKind::Regular) << int(FileKind::Regular) << "";
    QTest::newRow("folder") << "folder" << int(FileKind::Folder) << int(FileKind::Folder) << "it is a folder";
    QTest::newRow("FIFO") << "fifo" << int(FileKind::Pipe) << int(FileKind::Pipe) << "it is a pipe (FIFO)";
    QTest::newRow("device") << "device" << int(FileKind::Device) << int(FileKind::Device) << "it is a device";
    QTest::newRow("socket") << "socket" << int(FileKind::Socket) << int(FileKind::Socket) << "it is a socket";
    QTest::newRow("link to a FIFO") << "link to fifo" << int(FileKind::Pipe) << int(FileKind::Link)
                                    << "it is a pipe (FIFO)";
    QTest::newRow("dangling link") << "link to missing" << int(FileKind::Missing) << int(FileKind::Link)
                                   << "No such file or directory";
    QTest::newRow("nothing") << "missing" << int(FileKind::Missing) << int(FileKind::Missing)
                             << "No such file or directory";
}

// Each kind is told apart by name, with and without following a link, and
// opened for reading only when it is a regular file; a pipe never blocks.
void TestFileKind::tellsWhatANameStandsFor() {
    QFETCH(QString, node);
    QFETCH(int, followed);
    QFETCH(int, itself);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QLocalServer server;
    const QString fifo = dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(server.listen(dir.filePath("socket")));
    QVERIFY(QFile::link(fifo, dir.filePath("link to fifo")));
    QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("link to missing")));
    const QString path = node == "device" ? QStringLiteral("/dev/null") : dir.filePath(node);

    const FileKind kind = FileKind::Of(path);
    QCOMPARE(int(kind.kind()), followed);
    QCOMPARE(int(FileKind::OfName(path).kind()), itself);
    QCOMPARE(kind.notRegularCause().left(cause.size()), cause);
    // A socket cannot even be opened, so the open may only say that.
    QFile file(path);
    QCOMPARE(FileKind::OpenIfRegular(file).isRegular(), followed == FileKind::Regular);
    QCOMPARE(file.isOpen(), followed == FileKind::Regular);
}

void TestFileKind::linkTargetsLeadFromTheLinksFolder_data() {
    QTest::addColumn<QString>("link");     // in the temporary folder
    QTest::addColumn<QString>("pointsAt"); // as stored; "ABS/" stands for the temporary folder
    QTest::addColumn<QString>("expected"); // likewise; empty for no link
    QTest::newRow("relative") << "sub/link"
                              << "target"
                              << "ABS/sub/target";
    QTest::newRow("relative upwards") << "sub/link"
                                      << "../target"
                                      << "ABS/sub/../target";
    QTest::newRow("absolute") << "sub/link"
                              << "ABS/elsewhere"
                              << "ABS/elsewhere";
    QTest::newRow("no link") << "sub/file"
                             << ""
                             << "";
}

// A relative link leads from the link's folder, not from the current one.
void TestFileKind::linkTargetsLeadFromTheLinksFolder() {
    QFETCH(QString, link);
    QFETCH(QString, pointsAt);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const auto absolute = [&](QString s) { return s.replace("ABS/", dir.path() + '/'); };
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    if (pointsAt.isEmpty())
        QVERIFY(QFile(dir.filePath(link)).open(QIODevice::WriteOnly));
    else
        QCOMPARE(::symlink(QFile::encodeName(absolute(pointsAt)).constData(),
                           QFile::encodeName(dir.filePath(link)).constData()),
                 0);
    QCOMPARE(FileKind::LinkTarget(dir.filePath(link)), absolute(expected));
}

// The mode read from a file is what a replacement is given back.
void TestFileKind::modeIsThePermissionBits() {
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QCOMPARE(FileKind::Of(path).mode(), 0640u);
}

} // namespace tst_filekind

VXG_TEST_GUILESS_MAIN(tst_filekind::TestFileKind)
#include "tst_filekind.moc"
