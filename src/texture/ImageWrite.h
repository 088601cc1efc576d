#pragma once
#include <QImage>
#include <QList>

// One picture to be written into one entry of an image element.
struct ImageWrite {
    int image = 0;
    int entry = 0;
    QImage picture;
};
using ImageWrites = QList<ImageWrite>;
