// Bitmap fonts, on the sample's DejaVu Sans base fonts at 24 pixels:
//   dialog   ChangeFontDlg opened and both 256-cell grids painted (first open
//            in the process, then repeated opens), and a repaint after a trim
//            change (the page rendered again, every cell repainted)
//   builder  BuildBfnt of a full 256-slot strip ("Add all" of the Latin-1 page)
//   process  vxgtool font-export and font-import as whole processes
// Usage: fonts [RUNS]
#include "db/AtomicFile.h"
#include "db/GraphicDB.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontFaces.h"
#include "font/FontRebuild.h"
#include "font/FontSourceTable.h"
#include "font/SystemGlyphs.h"
#include "font/gui/ChangeFontDlg.h"
#include "sample/SampleDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Every report writes to this one stdout stream, and each report flushes it so results appear
// while later benchmarks are still running.
QTextStream out(stdout);

struct Stats {
    double median, low, high;
};

// Sorting a by-value copy leaves the caller's list unchanged. For an even count the median is the
// upper middle value: sorted [1,2,3,4] gives v[2] = 3. Every caller passes at least one run.
Stats stats(QList<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.first(), v.last()};
}

double timeIt(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    // Converts nanoseconds to milliseconds and keeps the fraction, so 2,500,000 ns becomes 2.5.
    return t.nsecsElapsed() / 1e6;
}

void report(const QString& what, const QList<double>& runs) {
    const Stats s = stats(runs);
    // The width of -44 pads the label to 44 characters, aligned left, so the figures line up in
    // columns. Times are printed with two decimals.
    out << QStringLiteral("%1  median %2 ms  (range %3 - %4, %5 runs)\n")
               .arg(what, -44)
               .arg(s.median, 0, 'f', 2)
               .arg(s.low, 0, 'f', 2)
               .arg(s.high, 0, 'f', 2)
               .arg(runs.size());
    out.flush();
}

// Open the dialog and paint both grids once, as showing it does.
void openAndPaint(const GraphicDB& db, int section, int element) {
    // An empty image is handed to the dialog, and it is not read afterwards.
    QImage strip;
    ChangeFontDlg dialog(db, section, element, strip);
    dialog.resize(900, 500);
    // grab() renders the widget into a pixmap, which paints both grids without showing a window.
    dialog.grab();
}

QImage fullStrip(const GraphicDB& db, int section, int element) {
    const BfntRecord record(db.GetElement(section, element));
    FontFaces faces;
    // The glyphs are rendered at the record's own character height, so they match the base font's
    // cells.
    SystemGlyphs glyphs(faces, 0, record.characterHeight());
    FontSourceTable sources;
    sources.addAll(faces.faceOf(QStringLiteral("DejaVu Sans")), 0);
    return FontRebuild::AssembleStrip(record, FontRebuild::ResultGlyphs(record, sources, glyphs, 0, 0),
                                      sources);
}

int runTool(const QStringList& args) {
    QProcess p;
    // vxgtool is looked up in the same directory as the running benchmark executable.
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vxgtool")), args);
    // A timeout of -1 waits without limit, so each measurement covers the whole lifetime of the
    // process.
    p.waitForFinished(-1);
    return p.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A given count is raised to at least 3: an argument of "1", or a non-numeric one that atoi
    // turns into 0, gives 3.
    const int runs = argc > 1 ? qMax(3, atoi(argv[1])) : 15;
    GraphicDB db;
    if (db.LoadBytes(SampleDatabase::Build(false), false) != 0)
        qFatal("sample failed");
    const int section = db.FindSection("BFNT");
    // Element 3 of the BFNT section is the base font printed as BFNT0003.
    const int latin24 = 3;
    out << "base font BFNT0003: Latin-1, " << BfntRecord(db.GetElement(section, latin24)).characterHeight()
        << " pixels, " << BfntRecord(db.GetElement(section, latin24)).definedSlots().size() << " glyphs\n";

    // The first open in the process is timed on its own, so its one-time cost stays out of the
    // repeated-open median.
    report(QStringLiteral("dialog open + paint (first in process)"),
           {timeIt([&] { openAndPaint(db, section, latin24); })});
    QList<double> open;
    for (int i = 0; i < runs; ++i)
        open.append(timeIt([&] { openAndPaint(db, section, latin24); }));
    report(QStringLiteral("dialog open + paint"), open);

    {
        QImage strip;
        ChangeFontDlg dialog(db, section, latin24, strip);
        dialog.resize(900, 500);
        dialog.grab();
        auto* top = dialog.findChild<QSpinBox*>(QStringLiteral("eiTop"));
        QList<double> repaint;
        for (int i = 0; i < runs; ++i)
            repaint.append(timeIt([&] {
                // The top trim cycles 1,2,3,4,5,6,7,8 and then repeats, for example i=5 gives
                // 1+1+4*1 = 6. Consecutive runs therefore never set the same value, and every run
                // renders the page again.
                top->setValue((i % 4) + 1 + 4 * (i / 4 % 2)); // a new trim each time: rendered afresh
                dialog.grab();
            }));
        report(QStringLiteral("trim change: render page + repaint both"), repaint);
    }

    const QImage strip = fullStrip(db, section, latin24);
    out << "strip " << strip.width() << " x " << strip.height() << '\n';
    QList<double> build;
    // The build is timed over ten times the requested run count.
    for (int i = 0; i < runs * 10; ++i)
        build.append(timeIt([&] {
            if (!BfntBuilder::BuildBfnt(strip))
                qFatal("build failed");
        }));
    report(QStringLiteral("BuildBfnt, 256 slots"), build);

    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("sample.vxg"));
    // The sample is written to a real file because the tool processes take a path, not bytes.
    AtomicFile::Write(sample, SampleDatabase::Build(false));
    const QString bmp = dir.filePath(QStringLiteral("BFNT0003.BMP"));
    QList<double> exports, imports;
    // Whole-process runs are capped at 7.
    for (int i = 0; i < qMin(runs, 7); ++i) {
        exports.append(timeIt([&] {
            runTool({QStringLiteral("font-export"), sample, QStringLiteral("3"), bmp});
        }));
        // The import reads the BMP that the preceding export just wrote. It writes to out.vxg, so
        // sample.vxg stays the same for the next export.
        imports.append(timeIt([&] {
            runTool({QStringLiteral("font-import"), sample, QStringLiteral("3"), bmp, QStringLiteral("-o"),
                     dir.filePath(QStringLiteral("out.vxg"))});
        }));
    }
    report(QStringLiteral("vxgtool font-export (whole process)"), exports);
    report(QStringLiteral("vxgtool font-import (whole process)"), imports);
    return 0;
}
