// Inputs that are not regular files: a FIFO given as a database, a picture,
// a text file, a mask or a descriptor would block its read forever. Each is
// refused at once, with a message that says what it is.
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/DbStore.h"
#include "db/GraphicDB.h"
#include "db/RegularFile.h"
#include "sample/SampleDatabase.h"
#include "text/TextFile.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "descriptor/DescriptorFile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_fifoinputs {

using namespace TestSupport;

namespace {
// Reads the given path; false with the reason when it did not.
using Reader = std::function<bool(const QString& path, QString& why)>;
} // namespace

} // namespace tst_fifoinputs

// Lets a Reader be used as a QTest data column.
Q_DECLARE_METATYPE(tst_fifoinputs::Reader)

namespace tst_fifoinputs {

// Two checks: the library readers given a FIFO path, and the tool given one on its command line;
// in both, the refusal must come without waiting for a writer.
class TestFifoInputs : public QObject {
    Q_OBJECT
  private slots:
    void readersRefuseAFifo_data();
    void readersRefuseAFifo();
    void toolRefusesAFifo_data();
    void toolRefusesAFifo();
};

// Each reader returns false when it refused the path; the name gives the FIFO the file name that
// reader looks for.
void TestFifoInputs::readersRefuseAFifo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Reader>("reader");
    QTest::newRow("database") << "theme.vxg" << Reader([](const QString& p, QString& why) {
        DbStore db;
        bool compressed = false;
        return DatabaseFile::Load(db, p, compressed, {}, &why) == DbOk;
    });
    QTest::newRow("plain database store") << "theme.vxg" << Reader([](const QString& p, QString& why) {
        DbStore db;
        why.clear(); // this one gives the status alone
        return db.Load(p) == DbOk;
    });
    QTest::newRow("picture") << "logo.png" << Reader([](const QString& p, QString& why) {
        return !PictureFile::Load(p, &why).isNull();
    });
    QTest::newRow("text file") << "TEXT.txt" << Reader([](const QString& p, QString& why) {
        GraphicDB db;
        return TextFile::Import(db, 0, p, why);
    });
    QTest::newRow("mask") << "logo_TM.BMP" << Reader([](const QString& p, QString& why) {
        QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
        why.clear(); // a mask that is not applied has no reason of its own
        // The FIFO takes the mask name, and the reader is passed the picture name made by dropping
        // the seven characters of _TM.BMP and adding .png, here logo.png.
        return MaskFile::ApplyMaskFile(p.chopped(7) + ".png", picture);
    });
    QTest::newRow("descriptor") << "theme.vxg.inf" << Reader([](const QString& p, QString& why) {
        // The FIFO sits at the descriptor name; dropping .inf gives the database path the update
        // is called with.
        return DescriptorFile::UpdateDescriptor(p.chopped(4), 10, 0, &why);
    });
    QTest::newRow("any file") << "data.bin" << Reader([](const QString& p, QString& why) {
        QByteArray bytes;
        return RegularFile::ReadAll(p, bytes, &why);
    });
}

void TestFifoInputs::readersRefuseAFifo() {
    QFETCH(QString, name);
    QFETCH(Reader, reader);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(name);
    // No process ever opens the FIFO for writing, so a reader that opened it for reading would
    // block here and hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString why;
    QVERIFY(!reader(fifo, why));
    // Readers that report only a status leave the reason empty; any reason given must name the
    // pipe.
    QVERIFY2(why.isEmpty() || why.contains("pipe (FIFO)"), qPrintable(why));
    // The FIFO is still there and still not a regular file, so refusing it neither removed nor
    // replaced it.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestFifoInputs::toolRefusesAFifo_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("info") << QStringList{"info", "@fifo"} << "Error loading VXG file. code : -3";
    QTest::newRow("texture-add") << QStringList{"texture-add", "@db", "@fifo", "-o", "@out.vxg"}
                                 << "Error loading ";
    QTest::newRow("image-import") << QStringList{"image-import", "@db", "0", "0", "@fifo", "-o", "@out.vxg"}
                                  << "Error loading ";
    QTest::newRow("texts-import") << QStringList{"texts-import", "@db", "@fifo", "-o", "@out.vxg"}
                                  << "Error reading import file : ";
}

void TestFifoInputs::toolRefusesAFifo() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("db.vxg"), SampleDatabase::Build(false)));
    const QString fifo = dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Placeholders: @db is the sample database, @fifo the FIFO, and any other @name a file in the
    // folder.
    for (QString& arg : args)
        arg = arg == "@db"          ? dir.filePath("db.vxg")
              : arg == "@fifo"      ? fifo
              : arg.startsWith('@') ? dir.filePath(arg.mid(1))
                                    : arg;
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(VXGTOOL_PATH, args);
    // Thirty seconds bounds the wait; a tool still running is killed, so a blocked read fails the
    // test instead of hanging it.
    const bool ended = tool.waitForFinished(30000);
    if (!ended)
        tool.kill();
    QVERIFY2(ended, "the tool blocked on the FIFO");
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.startsWith(message), qPrintable(err));
    // The message must name both the path of the FIFO and what kind of file it is.
    QVERIFY2(err.contains(fifo) && err.contains("pipe (FIFO)"), qPrintable(err));
    // Refusing the input must leave no output file behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("out.vxg")));
}

} // namespace tst_fifoinputs

VXG_TEST_GUILESS_MAIN(tst_fifoinputs::TestFifoInputs)
#include "tst_fifoinputs.moc"
