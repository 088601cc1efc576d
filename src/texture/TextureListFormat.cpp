#include "texture/TextureListFormat.h"

#include <QStringList>
#include <algorithm>

QString TextureListFormat::IndexText(int element) { return QString::asprintf("%04X", element); }

QString TextureListFormat::DimensionText(int width, int height) { return QString::asprintf("%3dx%3d", width, height); }

QString TextureListFormat::UsedText(const QList<int>& images)
{
    if (images.isEmpty())
        return QStringLiteral("not used");
    QStringList lines;
    lines.reserve(images.size());
    for (int image : images)
        lines.append(QString::asprintf("-IMAG%04X", image));
    return lines.join(u'\n');
}

int TextureListFormat::RowHeight(int width, int height, int usedLines, int pictureColumnWidth, int margin)
{
    const qint64 avail = qint64(pictureColumnWidth) - 2 * (qint64(margin) + 2);
    qint64 pictureHeight = height;
    if (width > avail)
        pictureHeight = avail > 0 ? qint64(height) * avail / width : 0;
    return int(std::max({pictureHeight, qint64(UsedLineHeight) * usedLines, qint64(MinRowHeight)}));
}
