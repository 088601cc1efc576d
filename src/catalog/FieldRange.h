#pragma once
#include "catalog/FieldDesc.h"

#include <QString>
#include <QtGlobal>

// The values an integer field can hold, and the base it is shown in. A field
// shown in hexadecimal holds its bytes' unsigned values; a decimal field also
// takes the signed reading of its bytes (-5 in two bytes is FF FB), as the
// head unit's own tables are written.
class FieldRange {
  public:
    qint64 min = 0;
    qint64 max = 0;
    int base = 10;

    static FieldRange Of(const FieldDesc& field);
    bool Contains(qint64 value) const { return value >= min && value <= max; }
    // "-128 to 255", or "0x00 to 0xFF (hexadecimal)".
    QString Text() const;
    // Why `typed` was refused for the field named `name`.
    QString Refusal(const QString& typed, const QString& name) const;
    // The text of `value` in the range's base, as many digits as the range needs.
    QString Format(qint64 value) const;
};
