// The run-time folder vxgtool falls back on lives under a predictable name in
// the shared temporary folder, so what it finds there must be checked before
// it is trusted.
#include "TestRegistry.h"
#include "db/ThisProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_thisprocess {

class TestThisProcess : public QObject {
    Q_OBJECT
  private slots:
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();
};

void TestThisProcess::runtimeFolderIsPrivate_data() {
    QTest::addColumn<QString>("found"); // what already stands under the name
    QTest::addColumn<bool>("taken");
    QTest::newRow("nothing: made private") << "" << true;
    QTest::newRow("own private folder") << "private" << true;
    QTest::newRow("own folder others can enter") << "open" << false;
    QTest::newRow("link to a private folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("another user's folder") << "foreign" << false;
}

void TestThisProcess::runtimeFolderIsPrivate() {
    QFETCH(QString, found);
    QFETCH(bool, taken);
#ifdef VXG_PORTABLE_FALLBACK
    QSKIP("the portable branch keeps no run-time folder");
#endif
    QTemporaryDir temp;
    const QString name = temp.filePath(QStringLiteral("runtime-") + QString::number(::getuid()));
    const QByteArray path = QFile::encodeName(name);
    if (found == "private" || found == "open" || found == "foreign")
        QCOMPARE(::mkdir(path.constData(), found == "open" ? 0755 : 0700), 0);
    if (found == "open")
        QCOMPARE(::chmod(path.constData(), 0755), 0); // past the umask
    if (found == "foreign") {
        if (::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(path.constData(), 4242, 4242), 0);
    }
    if (found == "link") {
        QVERIFY(QDir(temp.path()).mkdir("elsewhere"));
        QVERIFY(QFile::link(temp.filePath("elsewhere"), name));
    }
    if (found == "file")
        QVERIFY(QFile(name).open(QIODevice::WriteOnly));
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString got = ThisProcess::PrivateRuntimeFolder();
    qunsetenv("TMPDIR");
    QCOMPARE(got, taken ? name : QString());
    if (taken) {
        struct stat st {};
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }
}

} // namespace tst_thisprocess

VXG_TEST_GUILESS_MAIN(tst_thisprocess::TestThisProcess)
#include "tst_thisprocess.moc"
