#pragma once
#include "tools/CompassCompose.h"

class GraphicDB;

// The compass tool's frames as the database holds them.
class CompassTool {
  public:
    // Frame k (0 ... 16) of compass 1 or 2: the picture of its image element,
    // empty when the element is missing.
    static QList<QImage> LoadCompassFrames(const GraphicDB& db, int compass);
    // Frame elements of the compass that the database lacks.
    static QList<int> Missing(const QList<QImage>& frames, int compass);
};
