// Renders the program's icon (one SVG, our own artwork) into the PNG sizes
// desktops look for: IconRenderer ICON.svg OUTDIR SIZE... writes
// OUTDIR/SIZExSIZE/vxg-editor.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
    // Set before QGuiApplication exists, so rendering needs no display or window system.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: IconRenderer ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        err << "cannot read " << args[1] << '\n';
        return 1;
    }
    // Sizes start at the fourth argument, and a bad one ends the run after the earlier sizes are
    // already written; a non-number gives 0 from toInt and fails the 8 to 1024 range.
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args[i].toInt();
        if (size < 8 || size > 1024) {
            err << "bad size " << args[i] << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // QSvgRenderer scales the drawing to the painter's whole device, so each image holds the
        // full icon at that size.
        svg.render(&painter);
        painter.end();
        // For OUTDIR out and size 48 this gives out/48x48, and mkpath makes any missing folders on
        // the way.
        const QString dir = QStringLiteral("%1/%2x%2").arg(args[2]).arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/vxg-editor.png"))) {
            err << "cannot write " << dir << "/vxg-editor.png\n";
            return 1;
        }
    }
    return 0;
}
