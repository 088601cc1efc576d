#pragma once
#include <QRgb>
#include <vector>

// Open-addressing map from a colour (all four channels) to its position in
// the first-seen colour list. Grows with the number of distinct colours,
// kept at most half full so probes stay short.
class PaletteColourTable {
  public:
    PaletteColourTable();

    // The colour's position, inserting it as next when it is new.
    int FindOrInsert(QRgb colour, int next);
    // The colour's position, or -1.
    int Find(QRgb colour) const;

  private:
    // Key and position side by side: one cache line per probe.
    struct Entry {
        QRgb key = 0;
        int position = -1;
    };

    size_t SlotOf(QRgb colour) const;
    void Grow();

    size_t m_mask = 0;
    size_t m_used = 0;
    std::vector<Entry> m_slots;
};
