#include "PaletteColourTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>

PaletteColourTable::PaletteColourTable(size_t capacity)
    : m_mask(std::bit_ceil(std::max<size_t>(16, capacity * 2)) - 1)
    , m_keys(m_mask + 1)
    , m_values(m_mask + 1, -1)
{
}

size_t PaletteColourTable::Slot(QRgb colour) const
{
    return size_t((uint64_t(colour) * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
}

int PaletteColourTable::FindOrInsert(QRgb colour, int next)
{
    size_t slot = Slot(colour);
    while (m_values[slot] >= 0) {
        if (m_keys[slot] == colour)
            return m_values[slot];
        slot = (slot + 1) & m_mask;
    }
    m_keys[slot] = colour;
    m_values[slot] = next;
    return next;
}

int PaletteColourTable::Find(QRgb colour) const
{
    for (size_t slot = Slot(colour); m_values[slot] >= 0; slot = (slot + 1) & m_mask)
        if (m_keys[slot] == colour)
            return m_values[slot];
    return -1;
}
