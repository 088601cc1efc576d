// The composition tools on the sample database with the photographs as the
// user's pictures: each recompute the dialogs run on every change, each OK
// (every tile written), and the vxgtool commands as whole processes.
// Usage: tools [DATABASE] [RUNS]   (without DATABASE the sample is built)
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/PictureFile.h"
#include "tools/CarShapeCompose.h"
#include "tools/CarShapeTool.h"
#include "tools/CompassTool.h"
#include "tools/MainPageTool.h"
#include "tools/ToolPicture.h"
#include "tools/ToolWriter.h"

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

// Median and range of `runs` timings, in milliseconds.
void report(const QString& what, int runs, const std::function<void()>& work) {
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral("%1  median %2 ms  (%3 - %4, %5 runs)\n")
               .arg(what, -52)
               .arg(ms[ms.size() / 2], 0, 'f', 2)
               .arg(ms.first(), 0, 'f', 2)
               .arg(ms.last(), 0, 'f', 2)
               .arg(runs);
    out.flush();
}

QString PhotoFolder() {
    // The VXG_PHOTOS environment variable overrides the folder compiled in through the VXG_PHOTOS
    // macro.
    return qEnvironmentVariable("VXG_PHOTOS", QStringLiteral(VXG_PHOTOS));
}

QImage Photo(const QString& name) {
    const QImage photo = PictureFile::Load(PhotoFolder() + u'/' + name);
    // A picture that cannot be read ends the bench, since every measurement below needs the three
    // photographs.
    if (photo.isNull())
        qFatal("cannot read %s/%s", qPrintable(PhotoFolder()), qPrintable(name));
    return photo;
}

// The photographs and the compass frames are loaded before timing, so only the crops and the
// composing are measured.
void Recomputes(const GraphicDB& db, int runs) {
    const QImage astronaut = Photo("astronaut.png"), coffee = Photo("coffee.png"), cat = Photo("chelsea.png");

    const QList<QImage> c1 = CompassTool::LoadCompassFrames(db, 1),
                        c2 = CompassTool::LoadCompassFrames(db, 2);
    // value(0) yields a null 0x0 image when a compass has no frames.
    out << "compass frames: " << c1.value(0).width() << 'x' << c1.value(0).height() << " and "
        << c2.value(0).width() << 'x' << c2.value(0).height() << '\n';
    // Only the two scales are set; the rest of the placement keeps its defaults.
    CompassPlacement p;
    p.fixedScale = 90;
    p.turnScale = 80;
    report("compass: both 17-frame compasses (crop + compose)", runs, [&] {
        // The crop is redone inside each run, so it counts in the time like the compose.
        const QImage turn =
            ToolPicture::Crop(astronaut, ToolPicture::ClampCrop(astronaut.size(), {0, 0, 512, 512}, true));
        const QImage fixed =
            ToolPicture::Crop(coffee, ToolPicture::ClampCrop(coffee.size(), {100, 0, 400, 400}, true));
        CompassCompose::ComposeFrames(c1, turn, fixed, p);
        CompassCompose::ComposeFrames(c2, turn, fixed, p);
    });

    // Built once from the database; every preview below reuses its canvases and layout.
    const CarShapeTool car(db);
    out << "car shape layout: " << (car.layout() == LayoutSize::Large ? "large" : "small") << '\n';
    report("car shape: the four previews (crop + compose)", runs, [&] {
        const QImage crop =
            ToolPicture::Crop(cat, ToolPicture::ClampCrop(cat.size(), {0, 0, 451, 300}, false));
        // One preview per car target, each with that target's default placement for the database's
        // layout.
        for (CarTarget t : CarShapeTables::Targets)
            CarShapeCompose::Preview(t, car.canvas(t), true, crop,
                                     CarShapeTables::DefaultPlacement(t, car.layout()), true);
    });

    const MainPageTool page(db);
    const MainPageGeometry g = page.geometry();
    out << "main page: variant " << page.variant().number << ", " << g.W << 'x' << g.H << '\n';
    // Each of the five decorations is reported on its own line with its own runs.
    for (int decoration : {0, 1, 2, 3, 4})
        report(QStringLiteral("main page: compose + preview, decoration %1").arg(decoration), runs, [&] {
            const QImage crop =
                ToolPicture::Crop(coffee, ToolPicture::ClampCrop(coffee.size(), {0, 0, 600, 400}, true));
            MainPageCompose::Preview(MainPageCompose::Compose(crop, g, decoration, Qt::white));
        });
}

// Every timed run first reloads the database from the file bytes, so each write starts from the
// same unmodified state; the reload is part of the measured time.
void Writes(const QByteArray& file, int runs) {
    const QImage astronaut = Photo("astronaut.png"), coffee = Photo("coffee.png"), cat = Photo("chelsea.png");
    auto fresh = [&](GraphicDB& db) {
        if (db.LoadBytes(file, false) < 0)
            qFatal("cannot load the database");
    };
    GraphicDB db;
    fresh(db);
    const CarShapeTool car(db);
    QMap<CarTarget, CarPlacement> all;
    for (CarTarget t : CarShapeTables::Targets)
        all[t] = CarShapeTables::DefaultPlacement(t, car.layout());
    // Computed once, outside timing, only to put the tile count in the label.
    const ImageWrites carWrites = car.Writes(cat, all, true);
    report(QStringLiteral("car shape OK: %1 tiles written").arg(carWrites.size()), runs, [&] {
        fresh(db);
        // A new tool on the reloaded database, so its writes are based on the fresh contents.
        ToolWriter::Store(db, CarShapeTool(db).Writes(cat, all, true), "Car shape");
    });
    report("main page OK: pieces written", runs, [&] {
        fresh(db);
        const MainPageTool page(db);
        ToolWriter::Store(db, page.Writes(MainPageCompose::Compose(coffee, page.geometry(), 4, Qt::white)),
                          "Main page");
    });
    report("compass OK: both compasses, 34 frames written", runs, [&] {
        fresh(db);
        // Frames are loaded from the fresh database, and the photographs are passed uncropped with
        // a default placement.
        ImageWrites writes;
        for (int c : {1, 2})
            writes +=
                CompassCompose::Writes(c, CompassCompose::ComposeFrames(CompassTool::LoadCompassFrames(db, c),
                                                                        astronaut, coffee, {}));
        ToolWriter::Store(db, writes, "Compass");
    });
}

// Each command runs as a separate vxgtool process; all of them write to the same out.vxg in a
// temporary folder, which each run overwrites.
void Processes(const QString& database, int runs) {
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/vxgtool");
    const QString photos = PhotoFolder();
    QTemporaryDir dir;
    const QString target = dir.filePath("out.vxg");
    const QList<QPair<QString, QStringList>> commands = {
        {"vxgtool main-page (process)",
         {"main-page", database, photos + "/coffee.png", "--decoration", "4", "-o", target}},
        {"vxgtool compass both (process)",
         {"compass", database, photos + "/astronaut.png", "--fixed", photos + "/coffee.png", "-o", target}},
        {"vxgtool car-shape, all four targets (process)",
         {"car-shape", database, photos + "/chelsea.png", "--target", "tire-diag", "--target", "obd",
          "--target", "doors", "--target", "park-assist", "-o", target}},
    };
    for (const auto& [what, args] : commands)
        report(what, runs, [&] {
            QProcess p;
            p.start(tool, args);
            p.waitForFinished(-1);
            if (p.exitCode() != 0)
                qFatal("%s failed: %s", qPrintable(what), p.readAllStandardError().constData());
        });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without a second argument there are 15 runs; a non-numeric value becomes 1.
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 15;
    QTemporaryDir dir;
    QString database = args.value(1);
    if (database.isEmpty()) {
        database = dir.filePath("sample.vxg");
        QFile f(database);
        // Without a database argument, the small sample is built (Build(false)), unlike the large
        // one used by the other benches.
        if (!f.open(QIODevice::WriteOnly) || f.write(SampleDatabase::Build(false)) < 0)
            qFatal("cannot write the sample");
    }
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(database));
    // Read once; Writes reloads from these same bytes before every run.
    const QByteArray file = f.readAll();
    GraphicDB db;
    if (db.LoadBytes(file, false) < 0)
        qFatal("cannot load %s", qPrintable(database));
    // The first frame of compass 1 is used as the sign that the database has compass pictures;
    // without them the bench stops with exit code 0, so it does not count as a failure.
    if (CompassTool::LoadCompassFrames(db, 1).value(0).isNull()) {
        out << "the database has no compass frames: the tools have nothing to work on\n";
        return 0;
    }
    Recomputes(db, runs);
    // Writes and processes take a third of the runs, at least 3: 15 gives 5, and 7 gives 3.
    Writes(file, std::max(3, runs / 3));
    Processes(database, std::max(3, runs / 3));
    return 0;
}
