// Every kind of file the program writes, written where it cannot be written
// whole: under a file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored, as a
// full disk would do it, without root). The write must fail, say why, keep
// the file that was there and leave nothing else behind.
#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/AtomicFile.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/FileError.h"
#include "db/GraphicDB.h"
#include "font/FontStripFile.h"
#include "sample/SampleDatabase.h"
#include "text/RawDataRecord.h"
#include "text/RawDataTransfer.h"
#include "text/TextFile.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "descriptor/DatabaseSave.h"
#include "descriptor/DescriptorFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_failedwrites {

using namespace TestSupport;

namespace {

const QByteArray OldBytes = "the file that was there";
// Smaller than anything the writers below write, larger than the old file.
constexpr rlim_t Limit = 16;

// Lowers the file-size limit of this process while it lives.
class SizeLimit {
  public:
    explicit SizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }

  private:
    rlimit m_saved{};
};

// Writes the file at the given path; false with the cause when it did not.
using Writer = std::function<bool(GraphicDB& db, const QString& path, QString& cause)>;

int sectionOf(const GraphicDB& db, const char* code) {
    return db.FindSection(code);
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

} // namespace tst_failedwrites

Q_DECLARE_METATYPE(tst_failedwrites::Writer)

namespace tst_failedwrites {

class TestFailedWrites : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void toolExitsWithTheCause_data();
    void toolExitsWithTheCause();
    void batchStopsOnceAndKeepsWhatItWrote();

  private:
    GraphicDB m_db;
    QByteArray m_sample;
};

void TestFailedWrites::initTestCase() {
#ifdef VXG_PORTABLE_FALLBACK
    QSKIP("The file-size limit and its signal are POSIX; the portable branch leaves the signal as it is.");
#endif
    // The tool ignores SIGXFSZ itself; this process must too, so a write past
    // the limit fails with EFBIG instead of ending the test.
    AtomicFile::ReportSizeLimitAsError();
    m_sample = SampleDatabase::Build(false);
    QCOMPARE(m_db.LoadBytes(m_sample, false), int(DbOk));
}

void TestFailedWrites::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Writer>("writer");
    const auto status = [](int s, const QString& why, QString& cause) {
        cause = why;
        return s == DbOk;
    };
    QTest::newRow("database") << "out.vxg"
                              << Writer([status](GraphicDB& db, const QString& p, QString& cause) {
                                     return status(DatabaseFile::Save(db, p, false, nullptr, &cause), cause,
                                                   cause);
                                 });
    QTest::newRow("compressed database")
        << "out.vxg.bz2" << Writer([status](GraphicDB& db, const QString& p, QString& cause) {
               return status(DatabaseFile::Save(db, p, true, nullptr, &cause), cause, cause);
           });
    QTest::newRow("database and descriptor")
        << "out.vxg" << Writer([](GraphicDB& db, const QString& p, QString& cause) {
               const DatabaseSave::SaveResult result = DatabaseSave::Save(db, p, false);
               cause = DatabaseSave::ErrorMessage(p, result);
               return cause.isEmpty();
           });
    QTest::newRow("descriptor") << "out.vxg.inf" << Writer([](GraphicDB&, const QString& p, QString& cause) {
        return DescriptorFile::UpdateDescriptor(p.chopped(4), 1234, 0x5678, &cause);
    });
    QTest::newRow("BMP picture") << "TXUR0001.BMP"
                                 << Writer([](GraphicDB&, const QString& p, QString& cause) {
                                        FileError error;
                                        const bool ok = PictureFile::SaveBmp32(
                                            p, QImage(16, 16, QImage::Format_ARGB32_Premultiplied), &error);
                                        cause = error.cause;
                                        return ok;
                                    });
    QTest::newRow("PNG picture") << "image.png" << Writer([](GraphicDB&, const QString& p, QString& cause) {
        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(x, y, qRgba(x * 4, y * 4, x ^ y, 255));
        FileError error;
        const bool ok = PictureFile::SavePng(p, picture, &error);
        cause = error.cause;
        return ok;
    });
    QTest::newRow("mask") << "TXUR0001_TM.BMP" << Writer([](GraphicDB&, const QString& p, QString& cause) {
        FileError error;
        const bool ok = MaskFile::SaveMaskFile(p.chopped(7) + ".BMP",
                                               QImage(8, 8, QImage::Format_ARGB32_Premultiplied), &error);
        cause = error.cause;
        return ok;
    });
    QTest::newRow("font strip") << "BFNT0000.BMP"
                                << Writer([](GraphicDB& db, const QString& p, QString& cause) {
                                       return FontStripFile::Export(db, sectionOf(db, "BFNT"), 0, p,
                                                                    &cause) == FontStripFile::Result::Done;
                                   });
    QTest::newRow("text file") << "TEXT.txt" << Writer([](GraphicDB& db, const QString& p, QString& cause) {
        return TextFile::Export(db, sectionOf(db, "TEXT"), p, cause);
    });
    QTest::newRow("raw data entry") << "" << Writer([](GraphicDB& db, const QString& p, QString& cause) {
        const RawDataRecord record(db.GetElement(sectionOf(db, "RAWD"), 0));
        return RawDataTransfer::Export(record, 0, QFileInfo(p).path(), cause);
    });
    QTest::newRow("any file") << "file.bin" << Writer([](GraphicDB&, const QString& p, QString& cause) {
        FileError error;
        const bool ok = AtomicFile::Write(p, QByteArray(1000, 'x'), &error) == DbOk;
        cause = error.cause;
        return ok;
    });
}

void TestFailedWrites::failedWriteKeepsTheOldFile() {
    QFETCH(QString, name);
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    if (name.isEmpty()) { // the raw data entry: its own name, from the record
        const RawDataRecord record(m_db.GetElement(sectionOf(m_db, "RAWD"), 0));
        QVERIFY(record.Entry(0));
        name = record.Entry(0)->name;
        QVERIFY(record.Data(0).size() > qsizetype(Limit));
    }
    const QString path = dir.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(WriteFile(path, OldBytes));
    const QStringList before = entriesOf(QFileInfo(path).path());

    QString cause;
    bool ok = true;
    {
        SizeLimit limit(Limit);
        ok = writer(m_db, path, cause);
    }
    QVERIFY2(!ok, "a write past the size limit reported success");
    QVERIFY2(cause.contains(QLatin1String("File too large")), qPrintable(cause));
    QCOMPARE(ReadFile(path), OldBytes);
    QCOMPARE(entriesOf(QFileInfo(path).path()), before);

    // Without the limit the same write succeeds and replaces the file.
    QVERIFY2(writer(m_db, path, cause), qPrintable(cause));
    QVERIFY(ReadFile(path) != OldBytes);
}

void TestFailedWrites::toolExitsWithTheCause_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("set onto itself") << QStringList{"set", "@db", "CRZO", "1", "Left", "96", "-o", "@db"}
                                     << "@db"
                                     << "Error saving VXG file. code : -6";
    QTest::newRow("copy, compressed") << QStringList{"copy", "@db", "@out.vxg.bz2"} << "@out.vxg.bz2"
                                      << "Error saving VXG file. code : -6";
    QTest::newRow("texts-export") << QStringList{"texts-export", "@db", "@TEXT.txt"} << "@TEXT.txt"
                                  << "Error writing export file : ";
    QTest::newRow("image-export") << QStringList{"image-export", "@db", "0", "0", "@image.png"}
                                  << "@image.png"
                                  << "Error saving ";
    QTest::newRow("font-export") << QStringList{"font-export", "@db", "0", "@BFNT0000.BMP"} << "@BFNT0000.BMP"
                                 << "Error saving ";
    QTest::newRow("sample") << QStringList{"sample", "@new.vxg"} << "@new.vxg"
                            << "Error saving VXG file. code : -6";
}

// Through vxgtool, as a user on a full disk meets it: exit 1, the described
// first line, the file and the cause below it, the old file as it was.
void TestFailedWrites::toolExitsWithTheCause() {
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    const QString db = dir.filePath("db.vxg");
    QVERIFY(WriteFile(db, m_sample));
    const auto resolve = [&](QString arg) {
        return arg == "@db" ? db : arg.startsWith('@') ? dir.filePath(arg.mid(1)) : arg;
    };
    for (QString& arg : args)
        arg = resolve(arg);
    target = resolve(target);
    const QByteArray old = target == db ? m_sample : OldBytes;
    if (target != db)
        QVERIFY(WriteFile(target, OldBytes));
    const QStringList before = entriesOf(dir.path());
    // Large enough for the database to be read, too small for any output.
    const rlim_t limit = target == db ? rlim_t(m_sample.size()) / 2 : Limit;

    QProcess tool;
    tool.setChildProcessModifier([limit] {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    tool.start(VXGTOOL_PATH, args);
    QVERIFY(tool.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.startsWith(firstLine), qPrintable(err));
    QVERIFY2(err.contains(QDir::toNativeSeparators(target)), qPrintable(err));
    QVERIFY2(err.contains("File too large"), qPrintable(err));
    QCOMPARE(ReadFile(target), old);
    QCOMPARE(entriesOf(dir.path()), before);
}

// A batch export onto a disk that has no more room says so once, stops,
// and keeps the files it wrote before.
void TestFailedWrites::batchStopsOnceAndKeepsWhatItWrote() {
    QTemporaryDir dir;
    const QString db = dir.filePath("db.vxg");
    QVERIFY(WriteFile(db, m_sample));
    const QString out = dir.filePath("out");
    // Every texture once without a limit, to learn the sizes of their files.
    QProcess probe;
    probe.start(VXGTOOL_PATH, {"texture-export", db, out});
    QVERIFY(probe.waitForFinished(120000));
    QCOMPARE(probe.exitCode(), 0);
    const int count = m_db.GetElementCount(sectionOf(m_db, "TXUR"));
    int smallest = -1;
    qint64 firstSize = 0, largest = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 size = QFileInfo(QDir(out).filePath(QString::asprintf("TXUR%04X.BMP", i))).size();
        if (size > 0 && (smallest < 0 || size < firstSize)) {
            smallest = i;
            firstSize = size;
        }
        largest = qMax(largest, size);
    }
    QVERIFY(smallest >= 0 && largest > firstSize);
    QVERIFY(QDir(out).removeRecursively() && QDir().mkpath(out));

    // The smallest first: it fits under the limit, and so does its mask.
    QStringList args{"texture-export", db, out, QString::number(smallest)};
    for (int i = 0; i < count; ++i)
        if (i != smallest)
            args << QString::number(i);
    QProcess tool;
    tool.setChildProcessModifier([firstSize] {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = rlim_t(firstSize);
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    tool.start(VXGTOOL_PATH, args);
    QVERIFY(tool.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.count("Error saving ") + err.count("Error creating Transparent Mask file ") == 1,
             qPrintable(err));
    QCOMPARE(err.count(FileError::StopNote()), 1);
    QVERIFY(err.contains("File too large"));
    QCOMPARE(QFileInfo(QDir(out).filePath(QString::asprintf("TXUR%04X.BMP", smallest))).size(), firstSize);
}

} // namespace tst_failedwrites

VXG_TEST_GUILESS_MAIN(tst_failedwrites::TestFailedWrites)
#include "tst_failedwrites.moc"
