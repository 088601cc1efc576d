#pragma once
#include <QByteArray>
#include <QList>

// Plausible filler for sections whose record type has no sample generator of
// its own yet: a relocation header (reloc, nreloc) followed by a
// deterministic byte pattern, sized like a real head unit's records.
class SamplePlaceholder {
  public:
    static QList<QByteArray> Elements(const QByteArray& code, int count, int length);
};
