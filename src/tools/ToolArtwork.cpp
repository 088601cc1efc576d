#include "tools/ToolArtwork.h"

#include <QHash>
#include <QMutex>

namespace {

const char* const CarShapeNames[] = {"Tire0Diag",   "Tire1Diag",   "CarTireDiag", "Tire1OBD",    "Tire2OBD",
                                     "CarOBD",      "CarDoor",     "Door1DiagSW", "Door1Diag",   "ParkAssist4",
                                     "ParkAssist3", "ParkAssist2", "ParkAssist1", "CarParkAssist"};
const char* const MainPageNames[] = {"Balloon", "Shadow", "RectTop", "RectLeft", "RectRight"};

static_assert(std::size(CarShapeNames) == ToolArtwork::CarShapeImgCount);
static_assert(std::size(MainPageNames) == ToolArtwork::MainPageImgCount);

QImage Load(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.insert(path, picture);
    return picture;
}

}  // namespace

QString ToolArtwork::Name(CarShapeImg index)
{
    return index >= 0 && index < CarShapeImgCount ? QString::fromLatin1(CarShapeNames[index]) : QString();
}

QString ToolArtwork::Name(MainPageImg index)
{
    return index >= 0 && index < MainPageImgCount ? QString::fromLatin1(MainPageNames[index]) : QString();
}

QImage ToolArtwork::CarShape(CarShapeImg index)
{
    const QString name = Name(index);
    return name.isEmpty() ? QImage() : Load(QStringLiteral(":/tools/CarShapeImg/%1.png").arg(name));
}

QImage ToolArtwork::MainPage(MainPageImg index)
{
    const QString name = Name(index);
    return name.isEmpty() ? QImage() : Load(QStringLiteral(":/tools/MainPageImg/%1.png").arg(name));
}
