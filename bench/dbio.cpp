// Loading, saving and exporting the large sample, timed as whole processes
// (vxgtool commands) interleaved with the system tools doing the same work on
// the same bytes, and in-process; medians with their ranges.
//   vxgtool info FILE              vs  cat FILE > /dev/null
//   vxgtool info --help            vs  cat FILE > /dev/null   (start-up alone)
//   vxgtool copy FILE OUT          vs  dd if=FILE of=OUT bs=1M conv=fsync
//   the same two on the small sample: the large run minus the small one is
//   the work the file's size costs, without the fixed start-up of either
//   program, and that difference is what info and copy are held to
//   vxgtool info FILE.bz2          vs  bzip2 -dc FILE.bz2 > /dev/null           (all cores and 1 core;
//                                      the file written by bzip2 -9 and the one vxgtool saved)
//   vxgtool copy FILE OUT.bz2      vs  bzip2 -9c FILE > OUT.bz2                  (all cores and 1 core)
//   vxgtool copy FILE.bz2 OUT.bz2  vs  bzip2 -dc FILE.bz2 | bzip2 -9c > OUT.bz2   (1 core and all cores)
//   bzip2 save in-process          vs  bzip2 -9c FILE > OUT.bz2                   (1, 2 and all threads)
//   vxgtool texture-export         vs  cp -r of the same files, then sync -f
//   vxgtool element (1.5 MB)       vs  xxd of the same bytes
// Peak memory: the anonymous memory of a process that only loads the file
// (RssAnon of /proc/self/status at the end of the load, read by this program
// run again as "dbio --load-rss FILE"), and each command's whole-process peak.
// Usage: dbio [DATABASE] [RUNS]   (without DATABASE the large sample is built)
#include "db/AtomicFile.h"
#include "db/ByteSink.h"
#include "db/Bzip2Sink.h"
#include "db/DatabaseFile.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "descriptor/DatabaseSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

QTextStream out(stdout);

struct Stats {
    double median = 0, low = 0, high = 0;
};

Stats stats(QList<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.first(), v.last()};
}

QString range(const Stats& s) {
    return QStringLiteral("%1 (%2-%3)").arg(s.median, 0, 'f', 1).arg(s.low, 0, 'f', 1).arg(s.high, 0, 'f', 1);
}

double timeIt(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void shell(const QString& command) {
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qFatal("command failed: %s\n%s", qPrintable(command), p.readAllStandardError().constData());
}

QString quoted(const QString& s) {
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Peak resident size of a whole command, in KiB (GNU time).
long peakKiB(const QString& command) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/time"),
            {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
             command + QStringLiteral(" > /dev/null")});
    p.waitForFinished(-1);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    return lines.last().trimmed().toLong();
}

struct Row {
    QString what;
    QString ours;      // shell command
    QString reference; // shell command
    QString prepare;   // shell command run untimed before each pair, or empty
    double target;     // ratio to stay under; 0: none
    QList<double> oursMs = {}, refMs = {};
};

void printRows(const QString& title, const QList<Row>& rows) {
    out << '\n'
        << title << "\n"
        << QStringLiteral("  %1 %2 %3 %4 %5\n")
               .arg("operation", -34)
               .arg("ours ms (range)", -24)
               .arg("reference ms (range)", -24)
               .arg("ratio", 6)
               .arg("target", 7);
    for (const Row& r : rows) {
        const Stats o = stats(r.oursMs), f = stats(r.refMs);
        out << QStringLiteral("  %1 %2 %3 %4 %5\n")
                   .arg(r.what, -34)
                   .arg(range(o), -24)
                   .arg(range(f), -24)
                   .arg(o.median / f.median, 6, 'f', 2)
                   .arg(r.target > 0 ? QStringLiteral("<=%1").arg(r.target) : QStringLiteral("-"), 7);
    }
}

void runRows(QList<Row>& rows, int runs) {
    for (int run = 0; run <= runs; ++run) // run 0 warms the caches and is not counted
        for (Row& r : rows) {
            if (!r.prepare.isEmpty())
                shell(r.prepare);
            const double ref = timeIt([&] { shell(r.reference); });
            if (!r.prepare.isEmpty())
                shell(r.prepare);
            const double ours = timeIt([&] { shell(r.ours); });
            if (run > 0) {
                r.oursMs << ours;
                r.refMs << ref;
            }
        }
}

// The bzip2 save alone, in this process: the container packed on `threads` threads.
double packedSave(GraphicDB& db, const QString& path, int threads) {
    return timeIt([&] {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        struct FileOut : ByteSink {
            QFile& f;
            explicit FileOut(QFile& file) : f(file) {}
            bool store(const char* d, qint64 n) override { return f.write(d, n) == n; }
        } sink(file);
        Bzip2Sink packer(sink, threads);
        db.SaveTo(packer, [&] { return packer.finish() && file.flush() ? 0 : -6; });
    });
}

// The process's own anonymous memory in KiB, from /proc/self/status; -1 when unknown.
long rssAnonKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong();
    return -1;
}

// Child mode: load `path` the way the program does, print RssAnon.
int loadAndReport(const QString& path) {
    GraphicDB db;
    bool compressed = false;
    if (DatabaseFile::Load(db, path, compressed) != DbOk)
        return 1;
    out << rssAnonKiB() << '\n';
    return 0;
}

long loadedRssKiB(const QString& path) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-rss"), path});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLong();
}

// Medians of the large-sample row minus the small-sample row, for ours and
// the reference; then the same ratio taken round by round, whose spread
// shows how much of it is the machine's noise.
void printDifference(const QString& what, const Row& large, const Row& small, double target) {
    const double ours = stats(large.oursMs).median - stats(small.oursMs).median;
    const double ref = stats(large.refMs).median - stats(small.refMs).median;
    const double ratio = ours / ref;
    QList<double> rounds;
    for (qsizetype i = 0; i < large.oursMs.size(); ++i)
        if (const double r = large.refMs[i] - small.refMs[i]; r > 0)
            rounds << (large.oursMs[i] - small.oursMs[i]) / r;
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
               .arg(what, -34)
               .arg(QString::number(ours, 'f', 1), -24)
               .arg(QString::number(ref, 'f', 1), -24)
               .arg(ratio, 6, 'f', 2)
               .arg(QStringLiteral("<=%1").arg(target), 7)
               .arg(ratio <= target ? "holds" : "MISSED");
    if (!rounds.isEmpty()) {
        const Stats r = stats(rounds);
        out << QStringLiteral("  %1 %2 (%3-%4)\n")
                   .arg(QStringLiteral("  round by round"), -34)
                   .arg(r.median, 0, 'f', 2)
                   .arg(r.low, 0, 'f', 2)
                   .arg(r.high, 0, 'f', 2);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--load-rss"))
        return loadAndReport(args.value(1));
    QTemporaryDir dir;
    QString plain = args.value(0);
    const int runs = args.value(1, QStringLiteral("5")).toInt();
    if (plain.isEmpty()) {
        plain = dir.filePath(QStringLiteral("large.vxg"));
        AtomicFile::Write(plain, SampleDatabase::Build(true));
    }
    const QString tool = quoted(QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool"));
    const QString d = dir.path();
    const QString small = dir.filePath(QStringLiteral("small.vxg"));
    AtomicFile::Write(small, SampleDatabase::Build(false));
    const QString packed = dir.filePath(QStringLiteral("large.vxg.bz2"));
    shell(QStringLiteral("bzip2 -9c %1 > %2").arg(quoted(plain), quoted(packed)));
    // The same database packed by vxgtool's own save.
    const QString ownPacked = dir.filePath(QStringLiteral("own.vxg.bz2"));
    shell(QStringLiteral("%1 copy %2 %3").arg(tool, quoted(plain), quoted(ownPacked)));

    GraphicDB db;
    bool compressed = false;
    DatabaseFile::Load(db, plain, compressed);
    const int txur = db.FindSection("TXUR");
    const QString element = dir.filePath(QStringLiteral("element.bin"));
    AtomicFile::Write(element, db.GetElement(txur, 0));
    // The files texture-export writes, once, for the copy to copy.
    shell(QStringLiteral("%1 texture-export %2 %3/tex0").arg(tool, quoted(plain), d));

    const qint64 size = QFile(plain).size();
    const qint64 packedSize = QFile(packed).size();
    const unsigned cores = std::thread::hardware_concurrency();
    out << "database: " << size << " bytes, " << packedSize << " with bzip2 -9 (ratio "
        << QString::number(double(size) / packedSize, 'f', 2) << ":1); " << db.GetElementCount(txur)
        << " textures; " << runs << " runs after one warm-up; " << cores
        << " cores; bzip2 and the other reference tools are single-threaded as packaged\n";

    QList<Row> whole{
        {"info",
         QStringLiteral("%1 info %2 > /dev/null").arg(tool, quoted(plain)),
         QStringLiteral("cat %1 > /dev/null").arg(quoted(plain)),
         {},
         0},
        {"info, small sample (start-up)",
         QStringLiteral("%1 info %2 > /dev/null").arg(tool, quoted(small)),
         QStringLiteral("cat %1 > /dev/null").arg(quoted(small)),
         {},
         0},
        // What any run of the program costs before it reads a byte: the floor under the info ratio.
        {"start-up alone (info --help)",
         QStringLiteral("%1 info --help > /dev/null").arg(tool),
         QStringLiteral("cat %1 > /dev/null").arg(quoted(plain)),
         {},
         0},
        {"copy (plain, durable)",
         QStringLiteral("%1 copy %2 %3/out.vxg").arg(tool, quoted(plain), d),
         QStringLiteral("dd if=%1 of=%2/dd.vxg bs=1M conv=fsync status=none").arg(quoted(plain), d),
         {},
         0},
        {"copy, small sample",
         QStringLiteral("%1 copy %2 %3/outs.vxg").arg(tool, quoted(small), d),
         QStringLiteral("dd if=%1 of=%2/dds.vxg bs=1M conv=fsync status=none").arg(quoted(small), d),
         {},
         0},
        {"info .bz2 (bzip2 -9's), all cores",
         QStringLiteral("%1 info %2 > /dev/null").arg(tool, quoted(packed)),
         QStringLiteral("bzip2 -dc %1 > /dev/null").arg(quoted(packed)),
         {},
         0.6},
        {"info .bz2 (bzip2 -9's), 1 core",
         QStringLiteral("taskset -c 0 %1 info %2 > /dev/null").arg(tool, quoted(packed)),
         QStringLiteral("taskset -c 0 bzip2 -dc %1 > /dev/null").arg(quoted(packed)),
         {},
         1.1},
        {"info .bz2 (ours), all cores",
         QStringLiteral("%1 info %2 > /dev/null").arg(tool, quoted(ownPacked)),
         QStringLiteral("bzip2 -dc %1 > /dev/null").arg(quoted(ownPacked)),
         {},
         0.6},
        {"save .bz2 (copy plain), all cores",
         QStringLiteral("%1 copy %2 %3/saved.vxg.bz2").arg(tool, quoted(plain), d),
         QStringLiteral("bzip2 -9c %1 > %2/bz9.bz2").arg(quoted(plain), d),
         {},
         0.6},
        {"save .bz2 (copy plain), 1 core",
         QStringLiteral("taskset -c 0 %1 copy %2 %3/saved1.vxg.bz2").arg(tool, quoted(plain), d),
         QStringLiteral("taskset -c 0 bzip2 -9c %1 > %2/bz9one.bz2").arg(quoted(plain), d),
         {},
         1.1},
        {"copy .bz2, all cores",
         QStringLiteral("%1 copy %2 %3/out.vxg.bz2").arg(tool, quoted(packed), d),
         QStringLiteral("bzip2 -dc %1 | bzip2 -9c > %2/ref.vxg.bz2").arg(quoted(packed), d),
         {},
         0},
        {"copy .bz2, 1 core (taskset)",
         QStringLiteral("taskset -c 0 %1 copy %2 %3/out1.vxg.bz2").arg(tool, quoted(packed), d),
         QStringLiteral("taskset -c 0 sh -c 'bzip2 -dc %1 | bzip2 -9c > %2/ref1.vxg.bz2'")
             .arg(quoted(packed), d),
         {},
         0},
        {"texture-export, all textures",
         QStringLiteral("%1 texture-export %2 %3/tex1 > /dev/null").arg(tool, quoted(plain), d),
         QStringLiteral("cp -r %1/tex0 %1/tex2 && sync -f %1/tex2").arg(d),
         QStringLiteral("rm -rf %1/tex1 %1/tex2").arg(d), 1.5},
        {"element dump, 1.5 MB texture",
         QStringLiteral("%1 element %2 TXUR 0 > /dev/null").arg(tool, quoted(plain)),
         QStringLiteral("xxd %1 > /dev/null").arg(quoted(element)),
         {},
         3.0},
    };
    runRows(whole, runs);
    printRows(QStringLiteral("whole processes, interleaved with the reference"), whole);
    out << QStringLiteral("\nthe work the file's size costs: large sample minus small sample, medians (ms)\n")
        << QStringLiteral("  %1 %2 %3 %4 %5\n")
               .arg("operation", -34)
               .arg("ours", -24)
               .arg("reference", -24)
               .arg("ratio", 6)
               .arg("target", 7);
    printDifference(QStringLiteral("info - info small vs cat"), whole[0], whole[1], 1.5);
    printDifference(QStringLiteral("copy - copy small vs dd conv=fsync"), whole[3], whole[4], 1.2);
    out << QStringLiteral("  start-up (info on the small sample): %1 ms\n")
               .arg(range(stats(whole[1].oursMs)));

    // In-process: the same work without process start-up.
    QList<double> loadPlain, catMs, savePlain, ddMs, loadPacked, dcMs;
    QList<QList<double>> packs(3);
    QList<double> bzMs;
    const QList<int> threadCounts{1, 2, int(cores)};
    for (int run = 0; run <= runs; ++run) {
        const double c = timeIt([&] { shell(QStringLiteral("cat %1 > /dev/null").arg(quoted(plain))); });
        const double l = timeIt([&] { DatabaseFile::Load(db, plain, compressed); });
        const double dd = timeIt([&] {
            shell(QStringLiteral("dd if=%1 of=%2/dd.vxg bs=1M conv=fsync status=none").arg(quoted(plain), d));
        });
        const double s =
            timeIt([&] { DatabaseSave::Save(db, dir.filePath(QStringLiteral("saved.vxg")), false); });
        const double dc =
            timeIt([&] { shell(QStringLiteral("bzip2 -dc %1 > /dev/null").arg(quoted(packed))); });
        const double lp = timeIt([&] { DatabaseFile::Load(db, packed, compressed); });
        const double bz =
            timeIt([&] { shell(QStringLiteral("bzip2 -9c %1 > %2/bz.bz2").arg(quoted(plain), d)); });
        QList<double> p;
        for (int t : threadCounts)
            p << packedSave(db, dir.filePath(QStringLiteral("saved.vxg.bz2")), t);
        if (run == 0)
            continue;
        catMs << c, loadPlain << l, ddMs << dd, savePlain << s, dcMs << dc, loadPacked << lp, bzMs << bz;
        for (int i = 0; i < 3; ++i)
            packs[i] << p[i];
    }
    QList<Row> inProcess{
        {"load plain", {}, QStringLiteral("cat"), {}, 2.0, loadPlain, catMs},
        {"save plain (durable)", {}, QStringLiteral("dd conv=fsync"), {}, 1.5, savePlain, ddMs},
        {"load .bz2, all cores", {}, QStringLiteral("bzip2 -dc"), {}, 0.6, loadPacked, dcMs},
    };
    for (int i = 0; i < 3; ++i)
        inProcess.append(
            {QStringLiteral("bzip2 save, %1 thread(s)%2").arg(threadCounts[i]).arg(i == 2 ? " (all)" : ""),
             {},
             {},
             {},
             i == 1 ? 0.6 : 0,
             packs[i],
             bzMs});
    printRows(QStringLiteral("in-process (reference still a whole process: cat, dd, bzip2 -dc, bzip2 -9c)"),
              inProcess);
    const qint64 ours = QFile(dir.filePath(QStringLiteral("saved.vxg.bz2"))).size();
    out << "  packed size: ours " << ours << " bytes, bzip2 -9c "
        << QFile(dir.filePath(QStringLiteral("bz.bz2"))).size() << " bytes" << '\n';

    const long loaded = loadedRssKiB(plain);
    const double loadedRatio = loaded * 1024.0 / size;
    out << QStringLiteral(
               "\nanonymous memory at the end of a load (RssAnon): %1 KiB, %2x the file (target <= 1.1) %3\n")
               .arg(loaded)
               .arg(loadedRatio, 0, 'f', 2)
               .arg(loadedRatio <= 1.1 ? "holds" : "MISSED");
    out << "peak memory, whole process (printed; the file is " << size / 1024 << " KiB):\n";
    const auto peak = [&](const QString& what, const QString& command, qint64 of) {
        const long kib = peakKiB(command);
        out << QStringLiteral("  %1 %2 KiB (%3x)\n")
                   .arg(what, -34)
                   .arg(kib)
                   .arg(kib * 1024.0 / of, 0, 'f', 2);
    };
    peak(QStringLiteral("info"), QStringLiteral("%1 info %2").arg(tool, quoted(plain)), size);
    peak(QStringLiteral("copy"), QStringLiteral("%1 copy %2 %3/out.vxg").arg(tool, quoted(plain), d), size);
    peak(QStringLiteral("copy .bz2"),
         QStringLiteral("%1 copy %2 %3/out.vxg.bz2").arg(tool, quoted(packed), d), size);
    peak(QStringLiteral("element dump (x the file)"),
         QStringLiteral("%1 element %2 TXUR 0").arg(tool, quoted(plain)), size);
    return 0;
}
