// The image list and the image editor on the large sample (2400 images over
// more than 4000 textures), in the real main window, offscreen:
//   list      selecting the IMAG section: the view builds its model (and
//             row heights), then the first paint of the visible rows
//   sort      sorting the list by the "Picture" column (reads every row)
//   editor    opening the image editor: its texture drop list is built once
//   droplist  opening a row's texture drop list with all textures in it
//   users     which images use each texture: one pass for all textures,
//             against asking once per texture
// Usage: imagelist [RUNS]
#include "app/gui/DocumentManager.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/VXG_EDITOR.h"
#include "sample/SampleDatabase.h"
#include "texture/ImagePicture.h"
#include "texture/gui/ImageEditorDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

double timeIt(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void report(const QString& what, QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral("%1  median %2 ms  (range %3 - %4, %5 runs)\n")
               .arg(what, -34)
               .arg(ms[ms.size() / 2], 8, 'f', 1)
               .arg(ms.first(), 0, 'f', 1)
               .arg(ms.last(), 0, 'f', 1)
               .arg(ms.size());
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath("large.vxg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SampleDatabase::Build(true)) < 0)
        qFatal("cannot write the large sample");
    file.close();

    VXG_EDITOR window;
    window.resize(1280, 800);
    window.show();
    if (!window.documents().LoadFile(path))
        qFatal("cannot load the large sample");
    QApplication::processEvents();
    GraphicDB& db = window.database();
    const int images = db.GetElementCount(ImagePicture::ImageSection(db));
    out << "large sample: " << images << " image slots, " << db.GetElementCount(db.FindSection("TXUR"))
        << " textures\n";

    QList<double> build, paint, total, sort;
    for (int r = 0; r < runs; ++r) {
        window.sectionTree()->setCurrentItem(window.sectionTree()->topLevelItem(0)); // the summary
        QApplication::processEvents();
        const double b = timeIt([&] { window.tree().SelectSection("IMAG2000"); });
        const double p = timeIt([&] { window.listPane().acView()->viewport()->repaint(); });
        build.append(b);
        paint.append(p);
        total.append(b + p);
        sort.append(timeIt([&] {
            window.listPane().acView()->sortByColumn(8, r % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            window.listPane().acView()->viewport()->repaint();
        }));
    }
    if (window.listPane().acView()->model()->rowCount() < images / 2)
        qFatal("the image list did not show");
    report("list: build model", build);
    report("list: first paint", paint);
    report("list: shown (build + paint)", total);
    report("list: sort by Picture + paint", sort);

    QList<double> open, drop;
    for (int r = 0; r < runs; ++r) {
        std::unique_ptr<ImageEditorDlg> dialog;
        open.append(timeIt([&] {
            dialog = std::make_unique<ImageEditorDlg>(db, 5, &window);
            dialog->show();
            dialog->repaint();
        }));
        auto* list = dialog->findChild<QTableWidget*>("acTxur");
        drop.append(timeIt([&] {
            list->editItem(list->item(0, 0));
            auto* combo = list->viewport()->findChild<QComboBox*>();
            if (!combo || combo->count() < 4000)
                qFatal("no texture drop list");
            combo->showPopup();
            combo->view()->viewport()->repaint();
        }));
        dialog->reject();
    }
    report("editor: open (with 4000 choices)", open);
    report("editor: drop list shown", drop);

    QList<double> bulk, each;
    const int textures = db.GetElementCount(db.FindSection("TXUR"));
    for (int r = 0; r < runs; ++r) {
        bulk.append(timeIt([&] { ImagePicture::ImagesByTexture(db); }));
        if (r < 2)
            each.append(timeIt([&] {
                for (int t = 0; t < textures; ++t)
                    ImagePicture::FindImagesUsingTexture(db, t);
            }));
    }
    report("users: ImagesByTexture, all", bulk);
    report("users: FindImagesUsingTexture x all", each);
    return 0;
}
