/*
 * Builds the texture list's cell texts with fixed-width C formatting, and computes each row's
 * height from the shrunk picture and the lines in the "Used" cell.
 */
#include "texture/TextureListFormat.h"

#include <algorithm>
#include <cstdio>

namespace {
// The list formats every row on its first filter keystroke: the C library's
// formatting into a Latin-1 string costs a fraction of QString::asprintf.
template <typename... Numbers> QString Format(const char* format, Numbers... numbers) {
    char text[48];
    const int length = std::snprintf(text, sizeof text, format, numbers...);
    // snprintf returns the length it would have written, which can exceed the buffer or be
    // negative on error. Clamping to 0..47 keeps only what was actually written.
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}
} // namespace

QString TextureListFormat::IndexText(int element) {
    return Format("%04X", element);
}

QString TextureListFormat::DimensionText(int width, int height) {
    return Format("%3dx%3d", width, height);
}

QString TextureListFormat::UsedText(const QList<int>& images) {
    if (images.isEmpty())
        return QStringLiteral("not used");
    QString lines;
    lines.reserve(images.size() * 10);
    for (int image : images) {
        if (!lines.isEmpty())
            lines += u'\n';
        lines += Format("-IMAG%04X", image);
    }
    return lines;
}

int TextureListFormat::RowHeight(int width, int height, int usedLines, int pictureColumnWidth, int margin) {
    // The inner width is the column minus margin + 2 on each side. For example, a column 100 wide
    // with margin 2 leaves 92, so a 184 x 64 picture is shown 32 high.
    const qint64 avail = qint64(pictureColumnWidth) - 2 * (qint64(margin) + 2);
    qint64 pictureHeight = height;
    if (width > avail)
        pictureHeight = avail > 0 ? qint64(height) * avail / width : 0;
    return int(std::max({pictureHeight, qint64(UsedLineHeight) * usedLines, qint64(MinRowHeight)}));
}
