#pragma once
#include "catalog/FieldCell.h"
#include "catalog/FieldDesc.h"

class GraphicDB;

// Writes one field of an element in the database: takes a copy of the
// element, writes the cell into it and stores the whole copy back with
// SetElement, so every change is undoable and marks the database modified.
class FieldStore {
  public:
    enum Result { Stored, NoElement, OutsideElement, NotStorable, OutOfRange };

    // An integer that does not fit the field is refused (OutOfRange), never cut.
    // A value that leaves every byte as it was is Stored without touching the database.
    static Result Store(GraphicDB& db, int section, int element, const FieldDesc& field,
                        const FieldCell& cell);
    // The user's message for a result other than Stored.
    static QString Message(Result result, const FieldDesc& field, const FieldCell& cell);
};
