#pragma once

class CheckReport;

// The integrity check of texts, text colours and raw data archives: texts
// the head unit would read on past their element, colours too short to hold
// one, archive entries whose bytes lie outside their element.
class TextCheck {
  public:
    static void Check(CheckReport& report);

  private:
    static void CheckTexts(CheckReport& report);
    static void CheckColours(CheckReport& report);
    static void CheckRawData(CheckReport& report);
};
