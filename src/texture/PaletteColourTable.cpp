/*
 * Linear-probing hash from colour to list position, starting at 4096 slots, with a negative
 * position marking an empty slot. It doubles once more than half the slots are used, so every
 * probe loop reaches an empty slot.
 */
#include "PaletteColourTable.h"

#include <cstdint>

// m_mask is declared before m_slots, so it is already set when the slot count is taken from it.
PaletteColourTable::PaletteColourTable() : m_mask(4095), m_slots(m_mask + 1) {}

size_t PaletteColourTable::SlotOf(QRgb colour) const {
    return size_t((uint64_t(colour) * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
}

void PaletteColourTable::Grow() {
    // old starts as the doubled, empty array and after the swap holds the previous entries; keys
    // are distinct, so reinsertion compares none.
    std::vector<Entry> old(2 * m_slots.size());
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    for (const Entry& e : old) {
        if (e.position < 0)
            continue;
        size_t slot = SlotOf(e.key);
        while (m_slots[slot].position >= 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = e;
    }
}

int PaletteColourTable::FindOrInsert(QRgb colour, int next) {
    size_t slot = SlotOf(colour);
    while (m_slots[slot].position >= 0) {
        if (m_slots[slot].key == colour)
            return m_slots[slot].position;
        slot = (slot + 1) & m_mask;
    }
    m_slots[slot] = {colour, next};
    // E.g. with 4096 slots, the 2049th distinct colour triggers Grow to 8192 slots.
    if (2 * ++m_used > m_slots.size())
        Grow();
    return next;
}

int PaletteColourTable::Find(QRgb colour) const {
    for (size_t slot = SlotOf(colour); m_slots[slot].position >= 0; slot = (slot + 1) & m_mask)
        if (m_slots[slot].key == colour)
            return m_slots[slot].position;
    return -1;
}
