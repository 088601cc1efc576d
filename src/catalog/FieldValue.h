#pragma once
#include "catalog/FieldCell.h"
#include "catalog/FieldDesc.h"

class ByteBuffer;

// Turns a field's stored bytes into its cell and a cell back into bytes.
// Integers of 1 and 2 bytes are unsigned, of 4 bytes signed; colours are
// red, green, blue and a premultiplying alpha; texts end at a zero byte.
class FieldValue {
  public:
    // Whether every byte the field names lies inside an element of that size.
    static bool Fits(const FieldDesc& field, qsizetype elementSize);

    static FieldCell Decode(const FieldDesc& field, const ByteBuffer& element);
    // The field's bytes as an unsigned number (a reference to another
    // element); -1 for a size other than 1, 2 or 4.
    static qint64 ReadUnsigned(const FieldDesc& field, const ByteBuffer& element);
    // Writes the cell into the element; false (and nothing written) when the
    // field does not fit, holds no stored value or has an unusable size.
    static bool Store(const FieldDesc& field, const FieldCell& cell, ByteBuffer& element);

    // Cells as the value dialogs produce them.
    static FieldCell FromInteger(const FieldDesc& field, int value);
    static FieldCell FromColour(const QColor& colour);
    static FieldCell FromText(const QString& text);

    // The integer a cell's text reads back as with the field's format.
    static std::optional<int> ScanCell(const FieldDesc& field, const QString& text);

    static QString ColourText(const QColor& colour);
    // The colour of stored red, green, blue, alpha bytes (invalid when alpha
    // is 0); the one unpremultiplying rule of every colour the editor shows.
    static QColor DecodeColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};
