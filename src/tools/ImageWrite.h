#pragma once
#include <QImage>
#include <QList>

// One picture a tool writes into one entry of an image element.
struct ImageWrite {
    int image = 0;
    int entry = 0;
    QImage picture;
};
using ImageWrites = QList<ImageWrite>;
