/*
 * Edits the per-slot source table. set ignores slots outside 0 to 255, and the toggles read the
 * current source before choosing the new one.
 */
#include "font/FontSourceTable.h"
#include "font/BfntRecord.h"

void FontSourceTable::set(int slot, int source) {
    if (slot >= 0 && slot < Slots)
        m_sources[slot] = source;
}

// A slot that is kept or taken from a face becomes Dropped; a Dropped slot becomes Kept.
void FontSourceTable::toggleResult(int slot) {
    set(slot, at(slot) >= 0 ? Dropped : Kept);
}

void FontSourceTable::toggleSystem(int slot, int face) {
    set(slot, at(slot) == face ? Kept : face);
}

void FontSourceTable::restore() {
    m_sources.fill(Kept);
}

bool FontSourceTable::IsControl(int page, int slot) {
    // Only the page's high byte counts, so control characters occur only on page 0; page 0x0100
    // with slot 0x10 gives 0x0110, which is not a control.
    const int code = (page & 0xFF00) | (slot & 0xFF);
    return code <= 0x1F || (code >= 0x7F && code <= 0x9F);
}

void FontSourceTable::addAll(int face, int page) {
    for (int c = 0; c < Slots; ++c)
        if (!IsControl(page, c))
            m_sources[c] = face;
}

void FontSourceTable::addDefined(int face, const BfntRecord& record) {
    for (int c = 0; c < Slots; ++c)
        if (record.isDefined(c))
            m_sources[c] = face;
}
