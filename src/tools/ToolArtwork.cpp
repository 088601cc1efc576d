/*
 * Builds the name tables from the same X-macro lists as the enums, so enum value i names resource
 * i; the static_asserts stop the build if the two drift apart. Load keeps one decoded,
 * premultiplied image per resource path behind a mutex and hands out shared copies. An index out
 * of range gives an empty name and a null image.
 */
#include "tools/ToolArtwork.h"

#include <QHash>
#include <QMutex>

namespace {

#define VXG_ARTWORK_NAME(name) #name,
const char* const CarShapeNames[] = {VXG_CAR_SHAPE_ARTWORK(VXG_ARTWORK_NAME)};
const char* const MainPageNames[] = {VXG_MAIN_PAGE_ARTWORK(VXG_ARTWORK_NAME)};
#undef VXG_ARTWORK_NAME

static_assert(std::size(CarShapeNames) == ToolArtwork::CarShapeImgCount);
static_assert(std::size(MainPageNames) == ToolArtwork::MainPageImgCount);

QImage Load(const QString& path) {
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    // A path that fails to load is cached as a null image too, so later calls return null without
    // reading it again.
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.insert(path, picture);
    return picture;
}

} // namespace

QString ToolArtwork::Name(CarShapeImg index) {
    return index >= 0 && index < CarShapeImgCount ? QString::fromLatin1(CarShapeNames[index]) : QString();
}

QString ToolArtwork::Name(MainPageImg index) {
    return index >= 0 && index < MainPageImgCount ? QString::fromLatin1(MainPageNames[index]) : QString();
}

QImage ToolArtwork::CarShape(CarShapeImg index) {
    const QString name = Name(index);
    return name.isEmpty() ? QImage() : Load(QStringLiteral(":/tools/CarShapeImg/%1.png").arg(name));
}

QImage ToolArtwork::MainPage(MainPageImg index) {
    const QString name = Name(index);
    return name.isEmpty() ? QImage() : Load(QStringLiteral(":/tools/MainPageImg/%1.png").arg(name));
}
