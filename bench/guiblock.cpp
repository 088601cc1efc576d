// How long the editor's GUI thread stands still while a database loads and
// saves. "inline" is a load on the GUI thread itself (how the window used to
// load); "window" is VXG_EDITOR::LoadFile / SaveInPlace, which run beside the
// GUI thread. The figure is the longest gap between ticks of a 1 ms timer.
//   bench_guiblock [FILE [RUNS]]   (run with QT_QPA_PLATFORM=offscreen)
// Without a file it uses the large sample, bzip2-compressed.
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "db/Bzip2.h"
#include "db/DatabaseFile.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

namespace {
// Runs `work` while a 1 ms timer ticks; returns {longest gap, total} in ms.
template <typename Work> QPair<qint64, qint64> watch(Work work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(1);
    QCoreApplication::processEvents();
    last = clock.elapsed();
    work();
    QCoreApplication::processEvents();
    longest = std::max(longest, clock.elapsed() - last);
    return {longest, clock.elapsed()};
}

QString summary(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return QStringLiteral("median %1 ms (range %2-%3)").arg(v[v.size() / 2]).arg(v.first()).arg(v.last());
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("large-sample.vxg.bz2"));
        QByteArray packed;
        Bzip2::Compress(SampleDatabase::Build(true), packed);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(packed) != packed.size())
            return 1;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QDir().mkpath(dir.filePath(QStringLiteral("copy")));
    const QString copy = dir.filePath(QStringLiteral("copy/") + QFileInfo(path).fileName());
    QFile::copy(path, copy);
    QList<qint64> inlineGap, loadGap, loadTime, saveGap, saveTime;
    for (int i = 0; i < runs; ++i) {
        GraphicDB db;
        bool compressed = false;
        inlineGap << watch([&] { DatabaseFile::Load(db, path, compressed); }).first;
        VXG_EDITOR editor;
        const auto load = watch([&] { editor.documents().LoadFile(copy); });
        loadGap << load.first;
        loadTime << load.second;
        const auto save = watch([&] { editor.documents().SaveInPlace(); });
        saveGap << save.first;
        saveTime << save.second;
    }
    out << "file " << path << ", " << runs << " runs\n"
        << "load on the GUI thread:   GUI blocked " << summary(inlineGap) << '\n'
        << "window load beside it:    GUI blocked " << summary(loadGap) << ", load took " << summary(loadTime)
        << '\n'
        << "window save beside it:    GUI blocked " << summary(saveGap) << ", save took " << summary(saveTime)
        << '\n';
    return 0;
}
