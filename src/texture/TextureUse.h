#pragma once
#include <QRect>

// One image entry that cuts its picture from a texture: the image element
// and the entry's rectangle on the texture.
struct TextureUse {
    int image = 0;
    QRect rectangle;
};
