// Theme folders on the large sample, as whole vxgtool processes: unpack and
// pack beside texture-export of every texture (the yardstick), and the round
// trip pack(unpack(T)) == T checked on the way; and the peak memory of
// pack beside copy of the same database (what holding it once costs).
// Usage: theme [DATABASE] [RUNS]   (without DATABASE the large sample is built)
#include "sample/SampleDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

// Takes the timings by value so sorting leaves the caller's list alone; the median is the element
// at size/2, so 5 runs give the third-fastest, and 4 runs give the upper of the two middle values.
// Runs is at least one, so the list is never empty.
void report(const QString& what, QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral("%1  median %2 ms  (%3 - %4, %5 runs)\n")
               .arg(what, -40)
               .arg(ms[ms.size() / 2], 0, 'f', 1)
               .arg(ms.first(), 0, 'f', 1)
               .arg(ms.last(), 0, 'f', 1)
               .arg(ms.size());
    out.flush();
}

// Times the whole vxgtool process, start-up included; there is no timeout, and a nonzero exit code
// or a failed wait stops the bench.
double run(const QStringList& args) {
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool");
    QElapsedTimer t;
    t.start();
    QProcess p;
    // The tool's error output goes straight to this program's stderr, so its messages show up
    // while its standard output stays in the QProcess.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(tool, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("vxgtool %s failed", qPrintable(args.join(' ')));
    return t.nsecsElapsed() / 1e6;
}

// Peak resident size of a whole vxgtool process, in KiB (GNU time).
double peakKiB(const QStringList& args) {
    QProcess p;
    // GNU time with -f %M prints the peak resident size in KiB on stderr after the tool's own
    // error output, which here is not forwarded and lands in the same stream.
    p.start(QStringLiteral("/usr/bin/time"),
            QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool")} +
                args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("vxgtool %s failed", qPrintable(args.join(' ')));
    // Only the last line is time's figure: for stderr "note\n51234\n" the result is 51234.
    return p.readAllStandardError().trimmed().split('\n').last().trimmed().toDouble();
}

// Prints KiB divided by 1024, so 102400 KiB shows as 100.0 MB.
void reportKiB(const QString& what, QList<double> kib) {
    std::sort(kib.begin(), kib.end());
    out << QStringLiteral("%1  median %2 MB  (%3 - %4, %5 runs)\n")
               .arg(what, -40)
               .arg(kib[kib.size() / 2] / 1024, 0, 'f', 1)
               .arg(kib.first() / 1024, 0, 'f', 1)
               .arg(kib.last() / 1024, 0, 'f', 1)
               .arg(kib.size());
}

// Ratios taken round by round (each pair ran side by side), then their median.
void reportRatio(const QString& what, QList<double> ratios, double target) {
    std::sort(ratios.begin(), ratios.end());
    out << QStringLiteral("%1  median %2x  (%3 - %4; target %5x)\n")
               .arg(what, -40)
               .arg(ratios[ratios.size() / 2], 0, 'f', 2)
               .arg(ratios.first(), 0, 'f', 2)
               .arg(ratios.last(), 0, 'f', 2)
               .arg(target, 0, 'f', 1);
}

// Gives an empty array when the file cannot be opened.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A non-numeric second argument converts to 0 and is raised to 1 run.
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    QTemporaryDir dir;
    QString database = args.value(1);
    if (database.isEmpty()) {
        database = dir.filePath("large.vxg");
        QFile f(database);
        if (!f.open(QIODevice::WriteOnly) || f.write(SampleDatabase::Build(true)) < 0)
            qFatal("cannot write the sample");
    }
    // Each ratio list gets one entry per round, taken from that round's own pair of measurements.
    QList<double> exports, unpacks, packs, packPeaks, copyPeaks, peakRatios, unpackRatios, packRatios;
    // Each round uses folders and files named with its index and removes them at the end, so no
    // run reads another's output.
    for (int i = 0; i < runs; ++i) {
        const QString n = QString::number(i);
        exports.append(run({"texture-export", database, dir.filePath("export" + n)}));
        unpacks.append(run({"unpack", database, dir.filePath("theme" + n)}));
        packs.append(run({"pack", dir.filePath("theme" + n), dir.filePath("packed" + n + ".vxg")}));
        // Dividing by the same round's export time means a slow moment on the machine weighs on
        // both sides: 900 ms against 1000 ms gives 0.9.
        unpackRatios.append(unpacks.last() / exports.last());
        packRatios.append(packs.last() / exports.last());
        // A byte-for-byte comparison with the input database; any difference aborts before the
        // round is recorded.
        if (read(dir.filePath("packed" + n + ".vxg")) != read(database))
            qFatal("pack(unpack(T)) differs from T");
        // The memory run is a second pack, separate from the timed one, so GNU time does not enter
        // the timing; it overwrites the packed file from the timed run.
        packPeaks.append(peakKiB({"pack", dir.filePath("theme" + n), dir.filePath("packed" + n + ".vxg")}));
        copyPeaks.append(peakKiB({"copy", database, dir.filePath("copy" + n + ".vxg")}));
        // For example 120000 KiB for pack against 100000 KiB for copy gives 1.2, which is exactly
        // the target.
        peakRatios.append(packPeaks.last() / copyPeaks.last());
        QFile::remove(dir.filePath("copy" + n + ".vxg"));
        QDir(dir.filePath("export" + n)).removeRecursively();
        QDir(dir.filePath("theme" + n)).removeRecursively();
        QFile::remove(dir.filePath("packed" + n + ".vxg"));
    }
    report("texture-export, every texture (process)", exports);
    report("unpack (process)", unpacks);
    report("pack, unchanged folder (process)", packs);
    reportKiB("pack, peak memory", packPeaks);
    reportKiB("copy, peak memory", copyPeaks);
    reportRatio("unpack / texture-export", unpackRatios, 1.0);
    reportRatio("pack / texture-export", packRatios, 1.0);
    reportRatio("pack / copy peak memory", peakRatios, 1.2);
    // Reached only when every round's comparison passed, since a mismatch ends the program.
    out << "round trip: pack(unpack(T)) == T\n";
    return 0;
}
