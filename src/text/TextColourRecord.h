#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

// A TXCO element: reloc and nreloc (16 bits each), then red, green, blue and
// alpha bytes at 4 to 7. Alpha 0 means "no colour" (an invalid QColor here).
class TextColourRecord {
  public:
    static constexpr int ColourOffset = 4;
    static constexpr int MinimumSize = 8;

    // Alpha 255 gives the bytes as they are; any other non-zero alpha is
    // un-premultiplied the way the head unit's toolkit does it, keeping the
    // low 8 bits of each component. A record too short for a colour reads as
    // no colour.
    static QColor ReadColour(const QByteArray& record);
    // The record with bytes 4 to 7 replaced: red, green, blue, 255, or four
    // zeros for no colour; every other byte kept. False (record untouched)
    // when the record is too short to hold a colour.
    static bool WriteColour(QByteArray& record, const QColor& colour);

    // "#RRGGBB" in upper case, "" for no colour.
    static QString ColourText(const QColor& colour);
    // Sort key: the colour's 32-bit value as the list orders it.
    static quint32 ColourValue(const QColor& colour);
};
