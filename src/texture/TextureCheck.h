#pragma once

class CheckReport;

// The integrity check of texture elements: what a head unit would read past
// or misdraw (a header cut short, an unknown type, a size beyond the limit,
// data that does not match the type and size).
class TextureCheck {
  public:
    static void Check(CheckReport& report);
};
