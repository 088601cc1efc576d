#pragma once
#include <QRect>

// The part of a source picture a tool works with: its position (x, y) and its
// size (cx, cy), as the user types them into four fields.
struct CropRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    QRect rect() const { return QRect(x, y, cx, cy); }
    bool operator==(const CropRect&) const = default;
};
