// Load and save of a large database, plain and bzip2, side by side with the
// system tools doing the same amount of work on the same bytes:
//   plain load  vs  cat FILE > /dev/null
//   plain save  vs  dd if=FILE of=OUT bs=1M conv=fsync
//   bzip2 load  vs  bzip2 -dc FILE.bz2 > /dev/null
//   bzip2 save  vs  bzip2 -9c FILE > OUT.bz2
// Usage: dbio [DATABASE] [RUNS]   (without DATABASE the large sample is built)
//        dbio --op load|save|save-bz2 IN [OUT]   one operation as a whole process
#include "db/AtomicFile.h"
#include "db/DatabaseFile.h"
#include "update/DatabaseSave.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
        qFatal("command failed: %s", qPrintable(command));
}

// The high-water mark of this process image (VmHWM): unlike ru_maxrss it
// starts afresh at exec, so a child started by a big parent reports its own.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Loads and saves once in this process and prints the peak resident size.
int peakMode(const QString& in, const QString& outPath) {
    GraphicDB db;
    bool compressed = false;
    if (DatabaseFile::Load(db, in, compressed) != 0 || DatabaseSave::Save(db, outPath, compressed).status != 0)
        return 1;
    out << peakKiB() << '\n';
    return 0;
}

long childPeak(const QString& in, const QString& outPath) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), in, outPath});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLong();
}

struct Row {
    QString what;
    QList<double> ours;
    QList<double> reference;
    QString referenceName;
    double target;
};

// One operation as a whole process, for timing from outside against the
// reference command: load IN, or load IN and write it to OUT (plain or packed).
int operationMode(const QString& op, const QString& in, const QString& outPath) {
    GraphicDB db;
    bool compressed = false;
    if (DatabaseFile::Load(db, in, compressed) != 0)
        return 1;
    if (op == QLatin1String("load"))
        return 0;
    return DatabaseSave::Save(db, outPath, op == QLatin1String("save-bz2")).status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--peak"))
        return peakMode(args.value(1), args.value(2));
    if (args.value(0) == QLatin1String("--op"))
        return operationMode(args.value(1), args.value(2), args.value(3));
    QTemporaryDir dir;
    QString plain = args.value(0);
    const int runs = args.value(1, QStringLiteral("5")).toInt();
    if (plain.isEmpty()) {
        plain = dir.filePath(QStringLiteral("large.vxg"));
        AtomicFile::Write(plain, SampleDatabase::Build(true));
    }
    const QString packed = dir.filePath(QStringLiteral("large.vxg.bz2"));
    shell(QStringLiteral("bzip2 -9c '%1' > '%2'").arg(plain, packed));
    const QString savedPlain = dir.filePath(QStringLiteral("saved.vxg"));
    const QString savedPacked = dir.filePath(QStringLiteral("saved.vxg.bz2"));
    const QString ddOut = dir.filePath(QStringLiteral("dd.vxg"));
    const QString bzOut = dir.filePath(QStringLiteral("bz.vxg.bz2"));

    GraphicDB db;
    bool compressed = false;
    QList<Row> rows{
        {"plain load", {}, {}, "cat FILE > /dev/null", 3.0},
        {"plain save", {}, {}, "dd bs=1M conv=fsync", 1.5},
        {"bzip2 load", {}, {}, "bzip2 -dc", 1.1},
        {"bzip2 save", {}, {}, "bzip2 -9c", 1.1},
    };
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches and is not counted
        QList<double> ours, ref;
        ref << timeIt([&] { shell(QStringLiteral("cat '%1' > /dev/null").arg(plain)); });
        ours << timeIt([&] { DatabaseFile::Load(db, plain, compressed); });
        ref << timeIt([&] { shell(QStringLiteral("dd if='%1' of='%2' bs=1M conv=fsync status=none").arg(plain, ddOut)); });
        ours << timeIt([&] { DatabaseSave::Save(db, savedPlain, false); });
        ref << timeIt([&] { shell(QStringLiteral("bzip2 -dc '%1' > /dev/null").arg(packed)); });
        ours << timeIt([&] { DatabaseFile::Load(db, packed, compressed); });
        ref << timeIt([&] { shell(QStringLiteral("bzip2 -9c '%1' > '%2'").arg(plain, bzOut)); });
        ours << timeIt([&] { DatabaseSave::Save(db, savedPacked, true); });
        if (run == 0)
            continue;
        for (int i = 0; i < rows.size(); ++i) {
            rows[i].ours << ours[i];
            rows[i].reference << ref[i];
        }
    }
    const qint64 size = QFile(plain).size();
    out << "database: " << size << " bytes, " << QFile(packed).size() << " bytes compressed; " << runs
        << " runs, medians in ms\n\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("operation", -12)
               .arg("ours", 9)
               .arg("reference", -22)
               .arg("ref", 9)
               .arg("ratio", 7)
               .arg("target", 7);
    for (const Row& r : rows) {
        const double o = median(r.ours), f = median(r.reference);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(r.what, -12)
                   .arg(o, 9, 'f', 1)
                   .arg(r.referenceName, -22)
                   .arg(f, 9, 'f', 1)
                   .arg(o / f, 7, 'f', 2)
                   .arg(QStringLiteral("<%1").arg(r.target), 7);
    }
    const long plainPeak = childPeak(plain, savedPlain);
    const long packedPeak = childPeak(packed, savedPacked);
    out << "\npeak memory, load + save in one process (target < 3x " << size / 1024 << " KiB):\n"
        << "  plain: " << plainPeak << " KiB (" << QString::number(plainPeak * 1024.0 / size, 'f', 2) << "x)\n"
        << "  bzip2: " << packedPeak << " KiB (" << QString::number(packedPeak * 1024.0 / size, 'f', 2) << "x)\n";
    return 0;
}
