#pragma once
#include "catalog/FieldCell.h"
#include "catalog/FieldDesc.h"

// A value typed on the command line for one field, turned into the cell a
// value dialog would have produced: an integer in the field's own format,
// a colour as "#RRGGBB" or "none", a text of at most the field's size in
// 8-bit characters. Unlike the dialogs, it refuses what it cannot read
// instead of storing 0.
class FieldInput {
  public:
    struct Parsed {
        bool ok = false;
        FieldCell cell;
        QString error; // why the value was refused
    };
    static Parsed Parse(const FieldDesc& field, const QString& text);
};
