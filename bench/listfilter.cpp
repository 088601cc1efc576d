// A keystroke in the filter box above the list, on the large sample, in the
// real main window (offscreen): the time from setting the filter text to the
// list repainted with the rows that match, the work the list leaves for the
// event loop (row heights) included. Each list is filtered by a text
// that keeps a few rows, then by one that keeps most, then cleared, as a
// user typing, correcting and starting again would.
// Usage: listfilter [RUNS]
#include "app/gui/DocumentManager.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/VXG_EDITOR.h"
#include "sample/SampleDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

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

// One keystroke, on its own so that an instruction counter can be limited to
// it (valgrind --tool=callgrind --toggle-collect='*Keystroke*').
Q_NEVER_INLINE double Keystroke(VXG_EDITOR& window, const QString& text) {
    return timeIt([&] {
        window.listPane().setFilterText(text);
        QApplication::processEvents();
        window.listPane().acView()->viewport()->repaint();
    });
}

void report(const QString& what, QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral("%1  median %2 ms  (range %3 - %4, %5 runs)\n")
               .arg(what, -40)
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
    // Only these sections, e.g. "TXUR2000" (all three when empty).
    const QByteArray only = qgetenv("VXG_BENCH_SECTION");

    struct Case {
        QByteArray section;
        QString few;  // keeps a handful of rows
        QString many; // keeps most rows
    };
    const QList<Case> cases{{"TXUR2000", QStringLiteral("0FA"), QStringLiteral("x")},
                            {"IMAG2000", QStringLiteral("TXUR0FA"), QStringLiteral("none")},
                            {"TEXT2000", QStringLiteral("menu"), QStringLiteral("e")}};
    for (const Case& c : cases) {
        if (!only.isEmpty() && c.section != only)
            continue;
        window.tree().SelectSection(c.section);
        QApplication::processEvents();
        const int all = window.listPane().acView()->model()->rowCount();
        QList<double> few, many, clear;
        int fewRows = 0, manyRows = 0;
        for (int r = 0; r < runs; ++r) {
            const auto keystroke = [&](const QString& text) { return Keystroke(window, text); };
            few.append(keystroke(c.few));
            fewRows = window.listPane().acView()->model()->rowCount();
            many.append(keystroke(c.many));
            manyRows = window.listPane().acView()->model()->rowCount();
            clear.append(keystroke(QString()));
        }
        const QString name = QString::fromLatin1(c.section.left(4));
        out << name << ": " << all << " rows; \"" << c.few << "\" keeps " << fewRows << ", \"" << c.many
            << "\" keeps " << manyRows << "\n";
        report(name + QStringLiteral(": keystroke, few rows left"), few);
        report(name + QStringLiteral(": keystroke, most rows left"), many);
        report(name + QStringLiteral(": filter cleared"), clear);
    }
    return 0;
}
