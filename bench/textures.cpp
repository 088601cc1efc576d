// The texture list on the large sample (4000+ textures), each step beside
// the time of only decoding the same textures:
//   list model     showing the TXUR section (rows from headers, image users,
//                  row heights) vs decoding every texture
//   first screen   painting the visible rows of a fresh list (thumbnails
//                  decoded at painted size) vs decoding those textures
//   rebuilt screen painting them again after the list is rebuilt (cached
//                  thumbnails checked against their textures) vs decoding them
//   export 500     BMP + mask files through the export batch vs decoding them
//   import 500     picture + mask read and re-encoded in place vs decoding them
// Usage: textures [RUNS]
#include "FakeViewHost.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TexturePicture.h"
#include "texture/TextureTransfer.h"
#include "texture/gui/TextureListModel.h"
#include "texture/gui/TextureListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

QTextStream out(stdout);

struct Stats {
    double median = 0, low = 0, high = 0;
};

Stats measure(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        times.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.first(), times.last()};
}

void report(const QString& what, const Stats& s, const Stats& decode) {
    out << QStringLiteral("%1 %2 ms (%3-%4)   decoding alone %5 ms (%6-%7)\n")
               .arg(what, -16)
               .arg(s.median, 9, 'f', 1)
               .arg(s.low, 0, 'f', 1)
               .arg(s.high, 0, 'f', 1)
               .arg(decode.median, 9, 'f', 1)
               .arg(decode.low, 0, 'f', 1)
               .arg(decode.high, 0, 'f', 1);
    out.flush();
}

Stats decodeAlone(int runs, const GraphicDB& db, const QList<int>& elements) {
    return measure(runs, {}, [&] {
        for (int e : elements)
            TexturePicture::LoadTexturePicture(db, e);
    });
}

QList<int> visibleElements(FakeViewHost& host, TextureListModel& model) {
    QList<int> elements;
    QTableView* view = host.acView();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (view->rowViewportPosition(row) > view->viewport()->height())
            break;
        elements.append(model.ElementAt(row));
    }
    return elements;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 5;
    FakeViewHost host;
    GraphicDB& db = host.database();
    if (db.LoadBytes(SampleDatabase::Build(true), false) != DbOk)
        return 1;
    const int section = TexturePicture::TextureSection(db);
    QList<int> all;
    for (int e = 0; e < db.GetElementCount(section); ++e)
        if (db.HasElement(section, e))
            all.append(e);
    out << "large sample: " << all.size() << " textures, " << runs << " runs, median (range)\n";

    host.window()->resize(1280, 800);
    host.window()->show();
    TextureListView view;
    report("list model", measure(runs, {}, [&] { view.Show(host, true, section, 0); }),
           decodeAlone(runs, db, all));

    host.acView()->setColumnWidth(TextureListModel::PictureColumn, 440);
    const QList<int> visible = visibleElements(host, view.model());
    // A fresh model each run: every visible thumbnail is decoded for this paint.
    std::unique_ptr<TextureListModel> fresh;
    const Stats paint = measure(
        runs,
        [&] {
            host.setViewModel(&view.model());
            fresh = std::make_unique<TextureListModel>();
            fresh->Reload(db, section);
        },
        [&] {
            host.setViewModel(fresh.get());
            host.acView()->viewport()->grab();
        });
    host.setViewModel(&view.model());
    report(QStringLiteral("first screen %1").arg(visible.size()), paint, decodeAlone(runs, db, visible));
    // After a rebuild (an edit elsewhere, an undo) the thumbnails of unchanged
    // textures are only checked against their bytes, not decoded again.
    host.acView()->viewport()->grab();
    const int decodesBefore = view.model().decodeCount();
    const Stats repaint = measure(
        runs, [&] { view.Show(host, true, section, 0); }, [&] { host.acView()->viewport()->grab(); });
    report(QStringLiteral("rebuilt screen (%1 decodes in %2 runs)")
               .arg(view.model().decodeCount() - decodesBefore)
               .arg(runs),
           repaint, decodeAlone(runs, db, visible));

    const QList<int> batch = all.mid(0, 500);
    QTemporaryDir dir;
    const Stats exported =
        measure(runs, {}, [&] { TextureTransfer::ExportTextures(db, batch, dir.path(), {}); });
    report("export 500", exported, decodeAlone(runs, db, batch));

    const Stats imported = measure(runs, {}, [&] {
        for (int e : batch) {
            QImage picture;
            TextureTransfer::LoadPicture(TextureTransfer::ExportPath(dir.path(), e), picture);
            TextureTransfer::StoreSameSize(db, e, picture);
        }
    });
    report("import 500", imported, decodeAlone(runs, db, batch));
    return 0;
}
