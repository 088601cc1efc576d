// Theme folders from strangers: each row changes a folder unpacked from the
// sample the way an attacker could, and `pack` and `diff` must refuse it at
// once, naming the file, under a memory limit that a folder of a few hundred
// bytes must never reach, and with a peak below 100 MB. Before, these hung on
// a pipe, read /dev/zero until memory ran out, followed links out of the
// folder, allocated gigabytes on a length's promise, or crashed. The big
// files are sparse: they take no room on disk.
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ThemeHostile {

using namespace TestSupport;

namespace {

// Each value is one change refusedAtOnce makes to a freshly unpacked sample folder before running
// pack and diff on it. None leaves the folder as unpacked, and it must pack back to the sample's
// bytes.
enum Change {
    None,
    RecordNamedByManySlots,
    ManifestFifo,
    ManifestDevZero,
    SlotFifo,
    SlotDevZero,
    SlotLinkOutside,
    SlotLinkInside,
    TextsFifo,
    ArchiveEntryFifo,
    RecordOfOneGiB,
    ArchiveOfOneGiBSharedByThree,
    SparseBinSlot,
    SparseArchiveEntry,
    SparseBinSharedByFour,
    HugeManifest,
    HugeTexts,
    DeepNesting,
    LongString,
    DuplicateSlotKey,
    SlotKeyWithBlank,
    SlotsNotAnObject,
    MapgfxNotABool,
    SecondPictureForASlot,
    NulInTexts,
    HugeFontStrip,
    HugeDds,
};

// Peak memory of any vxgtool run so far (every child is waited for).
constexpr long PeakLimitKiB = 100 * 1024;
// The largest resident size of any child that has ended and been waited for. On Linux, ru_maxrss
// is given in kilobytes, so it compares directly with PeakLimitKiB.
long ChildrenPeakKiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// 1 GiB of address space for each tool run.
constexpr rlim_t MemoryLimit = rlim_t(1) << 30;

// The status stays -1 when the tool did not start, was killed after the timeout, or ended through
// a signal. Otherwise it holds the exit code.
struct Run {
    int status = -1; // -1: crashed or did not end
    QByteArray err;
};

// vxgtool under an address-space limit: running out of memory is then an
// allocation that fails, which must end in a message, not in a crash.
Run Limited(const QStringList& args, const QString& workingFolder) {
    // The modifier runs in the child after fork and before exec, so only the tool gets the limit,
    // not the test process.
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.setChildProcessModifier([] {
        const struct rlimit limit { MemoryLimit, MemoryLimit };
        ::setrlimit(RLIMIT_AS, &limit);
    });
    tool.start(QStringLiteral(VXGTOOL_PATH), args);
    // An empty Run, status -1, fails the later status checks.
    if (!tool.waitForStarted())
        return {};
    const bool ended = tool.waitForFinished(20000); // a read from a pipe would never end
    // The tool is killed and waited for, so it counts in the children's peak and leaves no process
    // behind.
    if (!ended) {
        tool.kill();
        tool.waitForFinished();
    }
    Run run;
    // Standard error is read in both outcomes, so a hang still shows what the tool wrote before it
    // was killed.
    run.err = tool.readAllStandardError();
    if (ended && tool.exitStatus() == QProcess::NormalExit)
        run.status = tool.exitCode();
    return run;
}

// The existing file is removed first, since mkfifo fails on an existing path. Opening a FIFO for
// reading blocks until a writer comes, and a writer never does here.
void Fifo(const QString& path) {
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// QFile::link makes a symbolic link. A relative target such as "copy.dds" is resolved from the
// link's own folder.
void Link(const QString& target, const QString& path) {
    QFile::remove(path);
    QVERIFY(QFile::link(target, path));
}

// A file of `size` bytes that starts with `start`, the rest a hole.
void Sparse(const QString& path, const QByteArray& start, qint64 size) {
    // Truncate empties any existing file first, so only `start` is written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(start), start.size());
    // Growing the file by resize leaves the rest unwritten, which is what makes a 1 GiB file
    // cheap.
    QVERIFY(file.resize(size));
}

// The text with its first `from` replaced by `to`; the test fails when there is none.
QByteArray Replaced(const QByteArray& text, const QByteArray& from, const QByteArray& to) {
    // Only the first match is replaced. A missing one is warned about and the text returned
    // unchanged; Edit's own check then fails the test.
    const qsizetype at = text.indexOf(from);
    if (at < 0)
        qWarning("fixture text not found: %s", from.constData());
    return at < 0 ? text : QByteArray(text).replace(at, from.size(), to);
}

void Edit(const QString& path, const QByteArray& from, const QByteArray& to) {
    // The QVERIFY2 message prints the missing fixture text.
    const QByteArray text = ReadFile(path);
    QVERIFY2(text.contains(from), from.constData());
    QVERIFY(WriteFile(path, Replaced(text, from, to)));
}

constexpr qint64 OneGiB = qint64(1) << 30;

// Changes the section `name` of the folder's theme.json.
void EditSection(const QString& folder, const QString& name,
                 const std::function<void(QJsonObject&)>& change) {
    // The manifest is parsed and written out again whole, so its formatting afterwards is that of
    // QJsonDocument, not the tool's. Every section with the given name gets the change.
    const QString manifestPath = folder + "/theme.json";
    QJsonObject manifest = QJsonDocument::fromJson(ReadFile(manifestPath)).object();
    QJsonArray sections = manifest["sections"].toArray();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        QJsonObject section = sections[i].toObject();
        if (section["name"].toString() != name)
            continue;
        change(section);
        sections[i] = section;
    }
    manifest["sections"] = sections;
    QVERIFY(WriteFile(manifestPath, QJsonDocument(manifest).toJson()));
}

// Names `file` for the slots `names` of the section.
void Name(const QString& folder, const QString& section, const QStringList& names, const QString& file) {
    // Adds or overwrites the given slot keys so that all of them point at the same file.
    EditSection(folder, section, [&](QJsonObject& s) {
        QJsonObject files = s["slots"].toObject();
        for (const QString& slot : names)
            files[slot] = file;
        s["slots"] = files;
    });
}

} // namespace

class tst_ThemeHostile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_sample;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // One record file named by 100 slots, each declaring 64 MiB.
    void manySlots(const QString& folder) {
        const QString manifestPath = folder + "/theme.json";
        QJsonObject manifest = QJsonDocument::fromJson(ReadFile(manifestPath)).object();
        QJsonArray sections = manifest["sections"].toArray();
        for (qsizetype i = 0; i < sections.size(); ++i) {
            QJsonObject s = sections[i].toObject();
            if (s["name"].toString() != "CRZO2001")
                continue;
            QJsonObject files;
            for (int k = 0; k < 100; ++k)
                files[QString::asprintf("%04X", k)] = "0000.json";
            s["count"] = 100;
            s["slots"] = files;
            sections[i] = s;
        }
        manifest["sections"] = sections;
        QVERIFY(WriteFile(manifestPath, QJsonDocument(manifest).toJson()));
        QByteArray record = ReadFile(folder + "/CRZO2001/0000.json");
        // Fails the test if the unpacked record does not hold the length the edit replaces.
        QVERIFY(record.contains("\"length\": 32,"));
        QVERIFY(WriteFile(folder + "/CRZO2001/0000.json",
                          record.replace("\"length\": 32,", "\"length\": 67108864,")));
    }

    // The first file of the raw data archive 0000, relative to the folder.
    static QString ArchiveEntry(const QString& folder) {
        // The first file found in the tree; its order depends on the file system, so refusedAtOnce
        // keeps the name it got to build the expected message.
        QDirIterator it(folder + "/RAWD2000/0000", QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? QDir(folder).relativeFilePath(it.next()) : QString();
    }

  private slots:
    // The sample is written once by the tool; every row unpacks its own copy of it.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_sample = path("sample.vxg");
        QCOMPARE(RunTool({"sample", m_sample}), 0);
    }

    void refusedAtOnce_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("said"); // %1: the folder; %2: the archive entry's file
        const QString pipe = QStringLiteral(": it is a pipe (FIFO), not a regular file");
        const QString link = QStringLiteral(": it is a symbolic link, which is not followed");
        // The genuine row expects no message; its checks are success and an identical output.
        QTest::newRow("genuine folder, named relative to the working folder") << int(None) << "";
        QTest::newRow("a 64 MiB record named by 100 slots")
            << int(RecordNamedByManySlots)
            << "%1/CRZO2001/0000.json:2: \"length\" 67108864 asks for far more bytes than the folder gives";
        QTest::newRow("theme.json is a FIFO") << int(ManifestFifo) << "%1/theme.json" + pipe;
        QTest::newRow("theme.json links to /dev/zero") << int(ManifestDevZero) << "%1/theme.json" + link;
        QTest::newRow("a slot file is a FIFO") << int(SlotFifo) << "%1/TXUR2000/0000.png" + pipe;
        QTest::newRow("a slot file links to /dev/zero")
            << int(SlotDevZero) << "The name \"0001.json\" is refused: it leads out of %1/CRZO2001.";
        QTest::newRow("a slot file links to a file outside")
            << int(SlotLinkOutside) << "The name \"0001.dds\" is refused: it leads out of %1/TXUR2000.";
        QTest::newRow("a slot file links to another file of the folder")
            << int(SlotLinkInside) << "%1/TXUR2000/0001.dds" + link;
        QTest::newRow("texts.json is a FIFO") << int(TextsFifo) << "%1/TEXT2000/texts.json" + pipe;
        QTest::newRow("a raw data entry is a FIFO") << int(ArchiveEntryFifo) << "%1/%2" + pipe;
        const QString passes = QStringLiteral("the theme would pass 1073741824 bytes");
        QTest::newRow("a record of 1 GiB, once")
            << int(RecordOfOneGiB)
            << "%1/CRZO2001/0000.json:2: \"length\" 1073741824 asks for far more bytes than the folder gives";
        QTest::newRow("a raw data archive of 1 GiB named by 3 slots")
            << int(ArchiveOfOneGiBSharedByThree)
            << "%1/RAWD2000/0000.json:2: \"length\" 1073741824 asks for far more bytes than the folder gives";
        QTest::newRow("a sparse 1 GiB .bin slot file")
            << int(SparseBinSlot) << "%1/CRZO2001/0000.bin: " + passes;
        QTest::newRow("a sparse 1 GiB raw data entry file")
            << int(SparseArchiveEntry) << "%1/RAWD2000/%2: larger than 34 bytes";
        QTest::newRow("a sparse 1 GiB .bin shared by 4 slots")
            << int(SparseBinSharedByFour) << "%1/CRZO2001/0000.bin: " + passes;
        QTest::newRow("theme.json of 1 GB")
            << int(HugeManifest) << "%1/theme.json: larger than 16777216 bytes";
        QTest::newRow("texts.json of 100 M characters")
            << int(HugeTexts) << "%1/TEXT2000/texts.json: larger than 16777216 bytes";
        QTest::newRow("a record nested 100000 deep")
            << int(DeepNesting) << "%1/CRZO2001/0000.json:2: nested deeper than 32 levels";
        QTest::newRow("a string of 9 MiB in a record")
            << int(LongString) << "%1/CRZO2001/0000.json:2: a string longer than 8388608 bytes";
        QTest::newRow("a slot key twice")
            << int(DuplicateSlotKey) << "the key \"0001\" stands twice in one object";
        QTest::newRow("a slot key \" 00A\"") << int(SlotKeyWithBlank) << "\" 00A\" is not a slot index";
        QTest::newRow("\"slots\": []") << int(SlotsNotAnObject) << "section \"CRZO2001\" needs \"slots\"";
        QTest::newRow("\"mapgfx\": \"yes\"") << int(MapgfxNotABool) << "\"mapgfx\" must be true or false";
        QTest::newRow("a second picture for a slot")
            << int(SecondPictureForASlot)
            << "%1/TXUR2000/0001.dds: 0001.png stands beside it for the same slot";
        QTest::newRow("a NUL in texts.json")
            << int(NulInTexts) << "%1/TEXT2000/texts.json:2: entry 0000 holds a NUL";
        QTest::newRow("a font strip declaring 8192-pixel sides")
            << int(HugeFontStrip)
            << "0000.bmp: the strip is 8192x8192; a base font's strip is at most 256 rows high";
        QTest::newRow("a DXT slot declaring 8192-pixel sides")
            << int(HugeDds) << "%1/TXUR2000/0001.dds: a DDS file that ends inside its data";
    }

    void refusedAtOnce() {
        QFETCH(int, change);
        QFETCH(QString, said);
        QString named;
        // Each change has its own folder, named after its number. Relative tag paths then appear
        // in the messages because the tool runs from m_dir.
        const QString tag = QStringLiteral("row%1").arg(change);
        const QString folder = path(tag);
        // Unpack gets an absolute path, while pack and diff below get the relative tag.
        QCOMPARE(RunTool({"unpack", m_sample, folder}), 0);
        switch (Change(change)) {
        case None:
            break;
        case RecordNamedByManySlots:
            manySlots(folder);
            break;
        case ManifestFifo:
            Fifo(folder + "/theme.json");
            break;
        case ManifestDevZero:
            Link("/dev/zero", folder + "/theme.json");
            break;
        case SlotFifo:
            Fifo(folder + "/TXUR2000/0000.png");
            break;
        case SlotDevZero:
            Link("/dev/zero", folder + "/CRZO2001/0001.json");
            break;
        case SlotLinkOutside:
            // The DDS is moved next to the folder, into m_dir, and a link back to it takes its
            // place.
            QVERIFY(QFile::rename(folder + "/TXUR2000/0001.dds", path(tag + "-outside.dds")));
            Link(path(tag + "-outside.dds"), folder + "/TXUR2000/0001.dds");
            break;
        case SlotLinkInside: // the file is still read once, from its own name
            QVERIFY(QFile::rename(folder + "/TXUR2000/0001.dds", folder + "/TXUR2000/copy.dds"));
            Link("copy.dds", folder + "/TXUR2000/0001.dds");
            break;
        case TextsFifo:
            Fifo(folder + "/TEXT2000/texts.json");
            break;
        case ArchiveEntryFifo:
            named = ArchiveEntry(folder);
            QVERIFY(!named.isEmpty());
            Fifo(folder + '/' + named);
            break;
        case RecordOfOneGiB:
            Edit(folder + "/CRZO2001/0000.json", "\"length\": 32,", "\"length\": 1073741824,");
            break;
        case ArchiveOfOneGiBSharedByThree:
            // The archive record's length grows from 320 to 1 GiB, and slots 0001 and 0002 are
            // pointed at the same record too.
            Edit(folder + "/RAWD2000/0000.json", "\"length\": 320,", "\"length\": 1073741824,");
            Name(folder, "RAWD2000", {"0001", "0002"}, "0000.json");
            break;
        case SparseBinSlot:
        case SparseBinSharedByFour:
            // One byte of content, then a hole up to 1 GiB. The same file is named by one slot or
            // by four, depending on the row.
            Sparse(folder + "/CRZO2001/0000.bin", "x", OneGiB);
            Name(folder, "CRZO2001",
                 change == SparseBinSlot ? QStringList{"0000"} : QStringList{"0000", "0001", "0002", "0003"},
                 "0000.bin");
            break;
        case SparseArchiveEntry:
            // A fixed entry name is used, so the message can be built without searching the
            // folder.
            named = "0000/readme.txt";
            Sparse(folder + "/RAWD2000/" + named, "x", OneGiB);
            break;
        case HugeManifest:
            // The manifest starts an unclosed string and then runs to 10^9 bytes. The expected
            // message shows a size limit of 16777216 bytes.
            Sparse(folder + "/theme.json", "{\"format\": \"", 1000000000);
            break;
        case HugeTexts:
            Sparse(folder + "/TEXT2000/texts.json", "{\n  \"0000\": \"", 200000000);
            break;
        case DeepNesting:
            // 100000 opening brackets, then as many closing ones, all before the length field so
            // the record stays otherwise whole.
            Edit(folder + "/CRZO2001/0000.json", "\"length\": 32,",
                 "\"deep\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ", \"length\": 32,");
            break;
        case LongString:
            // 9 << 20 is 9437184 bytes, above the 8388608-byte limit named in the expected
            // message.
            Edit(folder + "/CRZO2001/0000.json", "\"length\": 32,",
                 "\"long\": \"" + QByteArray(9 << 20, 'a') + "\", \"length\": 32,");
            break;
        case DuplicateSlotKey:
            // Slot 0001 is given twice, first naming another file.
            Edit(folder + "/theme.json", "\"0001\": \"0001.json\"",
                 "\"0001\": \"0000.json\", \"0001\": \"0001.json\"");
            break;
        case SlotKeyWithBlank:
            Edit(folder + "/theme.json", "\"000A\": \"000A.json\"", "\" 00A\": \"000A.json\"");
            break;
        case SlotsNotAnObject:
            EditSection(folder, "CRZO2001", [](QJsonObject& s) { s["slots"] = QJsonArray(); });
            break;
        case MapgfxNotABool:
            Edit(folder + "/theme.json", "\"mapgfx\": false", "\"mapgfx\": \"yes\"");
            break;
        case SecondPictureForASlot:
            QVERIFY(WriteFile(folder + "/TXUR2000/0001.png", ReadFile(folder + "/TXUR2000/0000.png")));
            break;
        case HugeFontStrip: {
            // A 32-bit BMP header of 8192 x 8192 before a few hundred bytes.
            QByteArray bmp = "BM";
            // The 14-byte file header and the start of the 40-byte info header: file size 354,
            // reserved 0, data offset 54, header size 40, then width and height 8192.
            for (const quint32 v : {quint32(54 + 300), 0u, 54u, 40u, 8192u, 8192u})
                bmp += QByteArray(reinterpret_cast<const char*>(&v),
                                  4); // little-endian machines only, as the suite
            // One plane, 32 bits per pixel, the rest of the info header zeros, then 300 bytes of
            // pixels, far fewer than 8192 x 8192 needs.
            bmp += QByteArray("\x01\x00\x20\x00", 4) + QByteArray(24, '\0') + QByteArray(300, '\x7f');
            QVERIFY(WriteFile(folder + "/BFNT2000/0000.bmp", bmp));
            break;
        }
        case HugeDds: {
            // Its header says 8192 x 8192; the blocks are those of the small picture it was.
            QByteArray dds = ReadFile(folder + "/TXUR2000/0001.dds");
            // DDS keeps height at offset 12 and width at 16. Each is set to 8192, written
            // little-endian, while the data stays that of the small texture.
            for (const int at : {12, 16})
                dds.replace(at, 4, QByteArray("\x00\x20\x00\x00", 4));
            QVERIFY(WriteFile(folder + "/TXUR2000/0001.dds", dds));
            break;
        }
        case NulInTexts:
            // Puts a JSON-escaped NUL at the start of entry 0000's text.
            Edit(folder + "/TEXT2000/texts.json", "\"0000\": \"", "\"0000\": \"\\u0000");
            break;
        }
        // Both commands run from m_dir with the folder given relatively, so their messages name it
        // by tag.
        const Run pack = Limited({"pack", tag, tag + ".vxg"}, m_dir.path());
        const Run diff = Limited({"diff", m_sample, tag}, m_dir.path());
        // The unchanged folder must pack to exactly the sample's bytes, and diff must find nothing
        // to report.
        if (change == None) {
            QCOMPARE(pack.status, 0);
            QCOMPARE(ReadFile(path(tag + ".vxg")), ReadFile(m_sample));
            QCOMPARE(diff.status, 0);
            return;
        }
        // A refusal ends pack with status 1 and diff with status 2. Both must print the same
        // message with %1 and %2 filled in.
        QCOMPARE(pack.status, 1);
        QCOMPARE(diff.status, 2);
        const QByteArray message = QString(said).replace("%1", tag).replace("%2", named).toUtf8();
        QVERIFY2(pack.err.contains(message), pack.err.constData());
        QVERIFY2(diff.err.contains(message), diff.err.constData());
        // A refused pack leaves no output file behind.
        QVERIFY(!QFile::exists(path(tag + ".vxg")));
        // The peak covers every tool run waited for so far. A failure therefore flags this row or
        // an earlier one that used too much memory.
        QVERIFY2(ChildrenPeakKiB() < PeakLimitKiB,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ChildrenPeakKiB())));
    }
};

} // namespace tst_ThemeHostile

// Registers the test class under a main that starts no GUI.
VXG_TEST_GUILESS_MAIN(tst_ThemeHostile::tst_ThemeHostile)
#include "tst_ThemeHostile.moc"
