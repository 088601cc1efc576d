#pragma once

class CheckReport;

// The integrity check of image elements: entries the head unit could not
// follow, entries naming a missing or empty texture, and rectangles that
// reach outside their texture.
class ImageCheck {
  public:
    static void Check(CheckReport& report);
};
