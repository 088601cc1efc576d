#pragma once
#include "texture/ImageEntry.h"

#include <QList>
#include <optional>

// What the image editor lets a user change in an image, in host order.
// Stretch and flag codes the editor does not offer are carried as they are.
struct ImageSettings {
    int width = 0;
    int height = 0;
    int hStretch = 0;
    int vStretch = 0;
    int flags = 0;
    int time = 0;
    // One per row, texture and rectangle; the two extra bytes travel with their row.
    QList<ImageEntry> entries;

    // The editor's ranges.
    static constexpr int MaxWidth = 800;
    static constexpr int MaxHeight = 480;
    static constexpr int MaxTime = 60000;
};
