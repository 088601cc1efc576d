#pragma once
#include <array>

class BfntRecord;

// Where each of the 256 characters of a rebuilt base font comes from:
// Dropped (-1), Kept (0, the base font's own glyph) or a desktop face number.
class FontSourceTable {
  public:
    static constexpr int Dropped = -1;
    static constexpr int Kept = 0;
    static constexpr int Slots = 256;

    FontSourceTable() { restore(); }

    int at(int slot) const { return slot >= 0 && slot < Slots ? m_sources[slot] : Kept; }
    void set(int slot, int source);

    // A click on the resulting font: drop what is there, or keep a dropped slot.
    void toggleResult(int slot);
    // A click on the desktop face: take it, or give it back to the base font.
    void toggleSystem(int slot, int face);
    void restore(); // every slot kept
    // Every slot from the face but the control characters of the page
    // (U+0000-U+001F, U+007F-U+009F), which have no glyphs to take.
    void addAll(int face, int page);
    static bool IsControl(int page, int slot);
    void addDefined(int face, const BfntRecord& record); // the base font's defined slots from the face

  private:
    std::array<int, Slots> m_sources{};
};
