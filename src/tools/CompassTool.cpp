/*
 * Loads a compass's frames in the order CompassCompose::FrameImages lists their image elements. It
 * then turns each empty frame back into that element's number, so the missing elements can be
 * reported.
 */
#include "tools/CompassTool.h"

#include "texture/ImagePicture.h"

QList<QImage> CompassTool::LoadCompassFrames(const GraphicDB& db, int compass) {
    QList<QImage> frames;
    for (int image : CompassCompose::FrameImages(compass))
        frames.append(ImagePicture::LoadImagePicture(db, image, 0));
    return frames;
}

QList<int> CompassTool::Missing(const QList<QImage>& frames, int compass) {
    QList<int> missing;
    for (int k = 0; k < frames.size(); ++k)
        if (frames[k].isNull())
            missing.append(CompassCompose::FrameImage(compass, k));
    return missing;
}
