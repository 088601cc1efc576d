// The recolour on the large sample (4,000+ textures) as a whole vxgtool
// process, beside the way a user did it before: texture-export of the same
// textures, then texture-import of them (the paint program left out). Runs
// alternate between the two so a busy machine weighs on both alike; peak
// resident memory of each is measured once with GNU time. Then the dialog's
// preview: the time from a move of the hue slider to the updated grid, with
// every thumbnail of the large sample made.
// Usage: recolour [RUNS]
#include "db/GraphicDB.h"
#include "texture/TxurHeader.h"
#include "sample/SampleDatabase.h"
#include "tools/gui/RecolourDlg.h"

#include <QApplication>
#include <QSlider>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>

namespace {

QTextStream out(stdout);

QString Tool() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool");
}

double Run(const QStringList& args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(Tool(), args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("vxgtool %s failed: %s", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

// Peak resident size of one vxgtool run, in KiB (GNU time).
long PeakKiB(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%M", Tool()} + args);
    p.waitForFinished(-1);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    return lines.last().trimmed().toLong();
}

// One texture per core, in KiB: the largest texture as a worker holds it
// (its element, its picture and the new element) times the cores.
long PerCoreKiB(const QString& db) {
    DbStore store;
    if (store.Load(db) != DbOk)
        qFatal("cannot load %s", qPrintable(db));
    const int section = store.FindSection(QByteArrayLiteral("TXUR"));
    qint64 largest = 0;
    for (int i = 0; i < store.GetElementCount(section); ++i) {
        const auto header = TxurHeader::FromElement(store.GetElementHead(section, i, TxurHeader::Size));
        if (header)
            largest = std::max(largest, qint64(header->width) * header->height * 4 +
                                            2 * (header->dataSize + TxurHeader::Size));
    }
    return long(QThread::idealThreadCount() * largest / 1024);
}

QString Range(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("median %1 ms (%2 - %3, %4 runs)")
        .arg(ms[ms.size() / 2], 0, 'f', 0)
        .arg(ms.first(), 0, 'f', 0)
        .arg(ms.last(), 0, 'f', 0)
        .arg(ms.size());
}

} // namespace

void PreviewTimes(const QString& db, int runs) {
    GraphicDB database;
    if (database.Load(db) != DbOk)
        qFatal("cannot load %s", qPrintable(db));
    RecolourDlg dialog(database);
    dialog.waitForThumbnails();
    auto* slider = dialog.findChild<QSlider*>("slHue");
    QList<double> ms;
    for (int i = 0; i < std::max(runs, 10); ++i) {
        QElapsedTimer t;
        t.start();
        slider->setValue(slider->value() == 90 ? -90 : 90);
        dialog.UpdatePreview(); // what the queued update runs
        ms.append(t.nsecsElapsed() / 1e6);
    }
    out << "preview after a slider move (" << dialog.previewTiles() << " tiles, " << dialog.previewColours()
        << " colours)  " << Range(ms) << '\n';
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    const QString db = dir.filePath("large.vxg"), target = dir.filePath("out.vxg");
    const QString folder = dir.filePath("textures");
    {
        QFile f(db);
        if (!f.open(QIODevice::WriteOnly) || f.write(SampleDatabase::Build(true)) < 0)
            qFatal("cannot write the large sample");
    }
    const QStringList recolour{"recolor",    db,    "--hue",        "120",          "--saturation", "110",
                               "--textures", "all", "--no-colours", "--no-widgets", "-o",           target};
    const QStringList exportAll{"texture-export", db, folder};
    const QStringList importAll{"texture-import", db, folder, "-o", target};
    const auto roundTrip = [&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return Run(exportAll) + Run(importAll);
    };

    QList<double> ours, reference;
    for (int i = 0; i <= runs; ++i) { // run 0 warms the caches and is not counted
        const bool oursFirst = i % 2 == 0;
        const double a = oursFirst ? Run(recolour) : roundTrip();
        const double b = oursFirst ? roundTrip() : Run(recolour);
        if (i == 0)
            continue;
        ours.append(oursFirst ? a : b);
        reference.append(oursFirst ? b : a);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(reference.begin(), reference.end());
    out << "large sample: " << QFileInfo(db).size() / 1024 << " KiB, " << QThread::idealThreadCount()
        << " cores\n";
    out << "recolor, all textures (process)            " << Range(ours) << '\n';
    out << "texture-export + texture-import (processes) " << Range(reference) << '\n';
    out << QStringLiteral("ratio of medians %1 (target <= 1.2)\n")
               .arg(ours[ours.size() / 2] / reference[reference.size() / 2], 0, 'f', 2);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The same run with a change that touches nothing loads the database
    // and the whole program but decodes no texture: what the recolour adds
    // to that is its working memory.
    QStringList identity = recolour;
    identity[3] = QStringLiteral("0");
    identity[5] = QStringLiteral("100");
    const long peak = PeakKiB(recolour), base = PeakKiB(identity), perCore = PerCoreKiB(db);
    out << "peak memory: recolor " << peak << " KiB; the same run changing nothing (database and program) "
        << base << " KiB; texture-export " << PeakKiB(exportAll) << " KiB; texture-import "
        << PeakKiB(importAll) << " KiB\n";
    out << QStringLiteral(
               "working memory %1 KiB against one texture per core %2 KiB (target: not above) %3\n")
               .arg(peak - base)
               .arg(perCore)
               .arg(peak - base <= perCore ? "holds" : "MISSED");
    out.flush();
    PreviewTimes(db, runs);
    return 0;
}
