// Theme folders from strangers: each row changes a folder unpacked from the
// sample the way an attacker could, and `pack` and `diff` must refuse it at
// once, naming the file, under a memory limit that a folder of a few hundred
// bytes must never reach. Before, these hung on a pipe, read /dev/zero until
// memory ran out, followed links out of the folder, or crashed.
#include "TestSupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace TestSupport;

namespace {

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
};

constexpr rlim_t MemoryLimit = rlim_t(1) << 30;

struct Run {
    int status = -1; // -1: crashed or did not end
    QByteArray err;
};

// vxgtool under an address-space limit: running out of memory is then an
// allocation that fails, which must end in a message, not in a crash.
Run Limited(const QStringList& args, const QString& workingFolder) {
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.setChildProcessModifier([] {
        const struct rlimit limit { MemoryLimit, MemoryLimit };
        ::setrlimit(RLIMIT_AS, &limit);
    });
    tool.start(QStringLiteral(VXGTOOL_PATH), args);
    if (!tool.waitForStarted())
        return {};
    const bool ended = tool.waitForFinished(20000); // a read from a pipe would never end
    if (!ended) {
        tool.kill();
        tool.waitForFinished();
    }
    Run run;
    run.err = tool.readAllStandardError();
    if (ended && tool.exitStatus() == QProcess::NormalExit)
        run.status = tool.exitCode();
    return run;
}

void Fifo(const QString& path) {
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void Link(const QString& target, const QString& path) {
    QFile::remove(path);
    QVERIFY(QFile::link(target, path));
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
        QVERIFY(record.contains("\"length\": 32,"));
        QVERIFY(WriteFile(folder + "/CRZO2001/0000.json",
                          record.replace("\"length\": 32,", "\"length\": 67108864,")));
    }

    // The first file of the raw data archive 0000, relative to the folder.
    static QString ArchiveEntry(const QString& folder) {
        QDirIterator it(folder + "/RAWD2000/0000", QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? QDir(folder).relativeFilePath(it.next()) : QString();
    }

  private slots:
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
        QTest::newRow("genuine folder, named relative to the working folder") << int(None) << "";
        QTest::newRow("a 64 MiB record named by 100 slots")
            << int(RecordNamedByManySlots) << "%1/CRZO2001/0000.json: not enough memory";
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
    }

    void refusedAtOnce() {
        QFETCH(int, change);
        QFETCH(QString, said);
        QString named;
        const QString tag = QStringLiteral("row%1").arg(change);
        const QString folder = path(tag);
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
        }
        const Run pack = Limited({"pack", tag, tag + ".vxg"}, m_dir.path());
        const Run diff = Limited({"diff", m_sample, tag}, m_dir.path());
        if (change == None) {
            QCOMPARE(pack.status, 0);
            QCOMPARE(ReadFile(path(tag + ".vxg")), ReadFile(m_sample));
            QCOMPARE(diff.status, 0);
            return;
        }
        QCOMPARE(pack.status, 1);
        QCOMPARE(diff.status, 2);
        const QByteArray message = QString(said).replace("%1", tag).replace("%2", named).toUtf8();
        QVERIFY2(pack.err.contains(message), pack.err.constData());
        QVERIFY2(diff.err.contains(message), diff.err.constData());
        QVERIFY(!QFile::exists(path(tag + ".vxg")));
    }
};

QTEST_GUILESS_MAIN(tst_ThemeHostile)
#include "tst_ThemeHostile.moc"
