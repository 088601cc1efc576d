#pragma once
#include <QRgb>
#include <vector>

// Open-addressing map from a colour (all four channels) to its position in
// the first-seen colour list. Sized up front for the worst case of every
// pixel distinct, so it never fills up or rehashes.
class PaletteColourTable {
public:
    explicit PaletteColourTable(size_t capacity);

    // The colour's position, inserting it as next when it is new.
    int FindOrInsert(QRgb colour, int next);
    // The colour's position, or -1.
    int Find(QRgb colour) const;

private:
    size_t Slot(QRgb colour) const;

    size_t m_mask;
    std::vector<QRgb> m_keys;
    std::vector<int> m_values;
};
