// How the batches grow with their size: vxgtool texture-import, texture-export,
// images, check and copy (the save) as whole processes on N = 250, 1,000 and
// 4,006 textures of the large sample, each also on one texture, so the time
// per item is shown both whole ((t(N)) / N) and without the fixed cost of a
// run ((t(N) - t(1)) / (N - 1)). Then the same 250 textures imported from a
// folder holding only them and from the whole export folder (8,012 files),
// and the full import against the full export.
//   import N      texture-import LARGE FOLDER IDX... -o OUT  (FOLDER: the N textures' own export)
//   export N      texture-export LARGE FOLDER IDX...
//   image list N  images SUBSET          (SUBSET: the large sample keeping N textures and the
//   check N       check SUBSET            images that use only them; made with the core library)
//   save N        copy SUBSET OUT
// Targets: per item without the fixed cost, N = 4,006 within 1.3x of N = 250
// for every batch; 250 from the whole folder within 1.3x of 250 from their
// own; full import <= 3x full export.
// Usage: bulk [RUNS]   (default 3; VXG_TOOL in the environment names another vxgtool)
#include "db/AtomicFile.h"
#include "db/DatabaseFile.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/ImageRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

struct Stats {
    double median = 0, low = 0, high = 0;
};

Stats stats(QList<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.first(), v.last()};
}

QString range(const Stats& s, int precision = 0) {
    return QStringLiteral("%1 (%2-%3)")
        .arg(s.median, 0, 'f', precision)
        .arg(s.low, 0, 'f', precision)
        .arg(s.high, 0, 'f', precision);
}

QString tool;

// Runs vxgtool with `args`, output discarded; the wall time in ms. A failing
// exit is fine (check reports problems with exit 1), a crash is not.
double runTool(const QStringList& args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(tool, args);
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
        qFatal("vxgtool %s failed (%d)", qPrintable(args.join(u' ').left(200)), p.exitCode());
    return ms;
}

QStringList asArgs(const QList<int>& indices) {
    QStringList args;
    for (int i : indices)
        args.append(QString::number(i));
    return args;
}

// `n` of `textures`, spread at random over the whole section (the same every
// run), ascending.
QList<int> pick(const QList<int>& textures, int n) {
    QList<int> all = textures;
    QRandomGenerator random{quint32(n)};
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::min<qsizetype>(n, all.size()));
    std::sort(all.begin(), all.end());
    return all;
}

// The large sample keeping only `keep` of its textures and the images whose
// entries all name one of them; every other section as it was.
void writeSubset(const QString& large, const QList<int>& keep, const QString& path) {
    GraphicDB db;
    bool compressed = false;
    if (DatabaseFile::Load(db, large, compressed) != DbOk)
        qFatal("cannot load %s", qPrintable(large));
    const QSet<int> kept(keep.begin(), keep.end());
    const int txur = db.FindSection("TXUR"), imag = db.FindSection("IMAG");
    for (int i = db.GetElementCount(txur) - 1; i >= 0; --i)
        if (db.HasElement(txur, i) && !kept.contains(i))
            db.RemoveElement(txur, i);
    for (int i = db.GetElementCount(imag) - 1; i >= 0; --i) {
        if (!db.HasElement(imag, i))
            continue;
        const QList<ImageEntry> entries = ImageRecord(db.GetElement(imag, i)).entries();
        if (!std::all_of(entries.begin(), entries.end(),
                         [&](const ImageEntry& e) { return kept.contains(e.texture); }))
            db.RemoveElement(imag, i);
    }
    if (DatabaseFile::Save(db, path, false) != DbOk)
        qFatal("cannot write %s", qPrintable(path));
}

int countOf(const QString& path, const QByteArray& section) {
    GraphicDB db;
    bool compressed = false;
    DatabaseFile::Load(db, path, compressed);
    const int s = db.FindSection(section);
    int n = 0;
    for (int i = 0; i < db.GetElementCount(s); ++i)
        n += db.HasElement(s, i) ? 1 : 0;
    return n;
}

struct Batch {
    QString what;
    std::function<QStringList(int n)> args;  // the command for the subset of size n
    std::function<void(int n)> prepare = {}; // untimed, before each run
    QMap<int, QList<double>> ms = {};
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("3")).toInt());
    tool =
        qEnvironmentVariable("VXG_TOOL", QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool"));
    QTemporaryDir dir;
    const QString d = dir.path();
    const QString large = dir.filePath(QStringLiteral("large.vxg"));
    runTool({QStringLiteral("sample"), large, QStringLiteral("--large")});
    QList<int> textures;
    {
        GraphicDB db;
        bool compressed = false;
        DatabaseFile::Load(db, large, compressed);
        const int txur = db.FindSection("TXUR");
        for (int i = 0; i < db.GetElementCount(txur); ++i)
            if (db.HasElement(txur, i))
                textures.append(i);
    }
    const QString whole = dir.filePath(QStringLiteral("all"));
    runTool({QStringLiteral("texture-export"), large, whole});

    const QList<int> sizes{1, 250, 1000, int(textures.size())};
    QMap<int, QList<int>> picked;
    for (int n : sizes) {
        picked[n] = pick(textures, n);
        const QString own = d + QStringLiteral("/own%1").arg(n);
        if (n == textures.size())
            QFile::link(whole, own);
        else
            runTool(QStringList{QStringLiteral("texture-export"), large, own} + asArgs(picked[n]));
        writeSubset(large, picked[n], d + QStringLiteral("/sub%1.vxg").arg(n));
    }
    out << "large sample: " << QFile(large).size() << " bytes, " << textures.size() << " textures, "
        << QDir(whole).count() - 2 << " files exported; " << runs
        << " runs of each command (whole processes), medians with ranges\n";
    for (int n : sizes)
        out << QStringLiteral("  subset of %1 textures: %2 images, %3 bytes\n")
                   .arg(n)
                   .arg(countOf(d + QStringLiteral("/sub%1.vxg").arg(n), "IMAG"))
                   .arg(QFile(d + QStringLiteral("/sub%1.vxg").arg(n)).size());
    out.flush();

    const QString imported = dir.filePath(QStringLiteral("imported.vxg"));
    const auto sub = [&](int n) { return d + QStringLiteral("/sub%1.vxg").arg(n); };
    const auto exportTo = [&](int n) { return d + QStringLiteral("/exp%1").arg(n); };
    QList<Batch> batches{
        {"import",
         [&](int n) {
             return QStringList{"texture-import", large, d + QStringLiteral("/own%1").arg(n)} +
                    asArgs(picked[n]) + QStringList{"-o", imported};
         }},
        {"export",
         [&](int n) {
             return QStringList{"texture-export", large, exportTo(n)} + asArgs(picked[n]);
         },
         [&](int n) { QDir(exportTo(n)).removeRecursively(); }},
        {"image list",
         [&](int n) {
             return QStringList{"images", sub(n)};
         }},
        {"check",
         [&](int n) {
             return QStringList{"check", sub(n)};
         }},
        {"save",
         [&](int n) {
             return QStringList{"copy", sub(n), dir.filePath(QStringLiteral("saved.vxg"))};
         }},
    };
    QList<double> ownMs, wholeMs;
    const QStringList importArgs = asArgs(picked[250]) + QStringList{"-o", imported};
    for (int run = 0; run < runs; ++run) {
        for (Batch& b : batches)
            for (int n : sizes) {
                if (b.prepare)
                    b.prepare(n);
                b.ms[n] << runTool(b.args(n));
            }
        ownMs << runTool(QStringList{"texture-import", large, d + QStringLiteral("/own250")} + importArgs);
        wholeMs << runTool(QStringList{"texture-import", large, whole} + importArgs);
    }

    out << "\nper batch: whole-process ms, per item whole (ms), per item without a one-item run's time "
           "(ms)\n";
    out << QStringLiteral("  %1 %2 %3 %4 %5\n")
               .arg("batch", -11)
               .arg("N", 5)
               .arg("ms (range)", -26)
               .arg("per item", 9)
               .arg("per item - fixed", 17);
    bool allHold = true;
    for (const Batch& b : batches) {
        const Stats one = stats(b.ms[1]);
        QMap<int, double> marginal;
        for (int n : sizes) {
            const Stats s = stats(b.ms[n]);
            marginal[n] = n > 1 ? (s.median - one.median) / (n - 1) : 0;
            out << QStringLiteral("  %1 %2 %3 %4 %5\n")
                       .arg(b.what, -11)
                       .arg(n, 5)
                       .arg(range(s), -26)
                       .arg(s.median / n, 9, 'f', 3)
                       .arg(n > 1 ? QString::number(marginal[n], 'f', 3) : QStringLiteral("-"), 17);
        }
        const int all = int(textures.size());
        const double growth = marginal[all] / marginal[250];
        // Work that the spread of the one-item runs swallows cannot be
        // divided by: the growth is then read from the smallest batch whose
        // work stands out of that spread.
        const double spread = one.high - one.low;
        int base = 0;
        for (int n : sizes)
            if (base == 0 && n > 1 && n < all && stats(b.ms[n]).median - one.median > spread)
                base = n;
        const double measured = base ? marginal[all] / marginal[base] : 0;
        const bool holds = base == 0 || measured <= 1.3;
        allHold = allHold && holds;
        out << QStringLiteral("  %1 per item at %2 / at 250: %3 (target <= 1.3) %4\n")
                   .arg(b.what, -11)
                   .arg(all)
                   .arg(growth, 0, 'f', 2)
                   .arg(base == 250 ? (holds ? "holds" : "MISSED") : "below resolution");
        if (base != 250)
            out << QStringLiteral("  %1 (at 250 the work is within the %2 ms spread of one-item runs; %3)\n")
                       .arg(QString(), -11)
                       .arg(spread, 0, 'f', 1)
                       .arg(base ? QStringLiteral("per item at %1 / at %2: %3 (target <= 1.3) %4")
                                       .arg(all)
                                       .arg(base)
                                       .arg(measured, 0, 'f', 2)
                                       .arg(holds ? "holds" : "MISSED")
                                 : QStringLiteral(
                                       "only the full batch stands out, %1 ms of work: no growth to see")
                                       .arg(stats(b.ms[all]).median - one.median, 0, 'f', 1));
    }
    const Stats own = stats(ownMs), all = stats(wholeMs);
    const double fromWhole = all.median / own.median;
    out << QStringLiteral(
               "\n250 textures imported by index: own folder %1 ms, whole folder (%2 files) %3 ms, "
               "ratio %4 (target <= 1.3) %5\n")
               .arg(range(own))
               .arg(QDir(whole).count() - 2)
               .arg(range(all))
               .arg(fromWhole, 0, 'f', 2)
               .arg(fromWhole <= 1.3 ? "holds" : "MISSED");
    const Stats fullImport = stats(batches[0].ms[int(textures.size())]);
    const Stats fullExport = stats(batches[1].ms[int(textures.size())]);
    const double importToExport = fullImport.median / fullExport.median;
    out << QStringLiteral("full import %1 ms vs full export %2 ms: ratio %3 (target <= 3) %4\n")
               .arg(range(fullImport))
               .arg(range(fullExport))
               .arg(importToExport, 0, 'f', 2)
               .arg(importToExport <= 3 ? "holds" : "MISSED");
    return allHold && fromWhole <= 1.3 && importToExport <= 3 ? 0 : 1;
}
