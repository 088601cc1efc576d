#pragma once

class CheckReport;

// The integrity check of fonts: base fonts whose table or glyphs lie outside
// the element or their texture, and FONT blocks that lie outside their
// element or name a missing base font.
class FontCheck {
  public:
    static void Check(CheckReport& report);

  private:
    static void CheckBaseFonts(CheckReport& report);
    static void CheckFonts(CheckReport& report);
};
