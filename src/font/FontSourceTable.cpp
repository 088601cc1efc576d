#include "font/FontSourceTable.h"
#include "font/BfntRecord.h"

void FontSourceTable::set(int slot, int source) {
    if (slot >= 0 && slot < Slots)
        m_sources[slot] = source;
}

void FontSourceTable::toggleResult(int slot) { set(slot, at(slot) >= 0 ? Dropped : Kept); }

void FontSourceTable::toggleSystem(int slot, int face) { set(slot, at(slot) == face ? Kept : face); }

void FontSourceTable::restore() { m_sources.fill(Kept); }

void FontSourceTable::addAll(int face) { m_sources.fill(face); }

void FontSourceTable::addDefined(int face, const BfntRecord& record) {
    for (int c = 0; c < Slots; ++c)
        if (record.isDefined(c))
            m_sources[c] = face;
}
