#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Packs a font strip into a new base font record: chooses a near-square
// texture from the glyph sizes, places the glyphs left to right in bands of
// strip-height rows (each followed by an empty column), stores their coverage
// (red + green + blue) / 3 and writes header, character table and entries.
class BfntBuilder {
  public:
    static constexpr int MaxSlots = 256;
    static constexpr int MaxTextureSide = 65535;
    static constexpr int MaxGlyphWidth = 255; // a character entry holds the width in one byte

    // The record's bytes in file order, ready for SetElement; nothing (with
    // `why` set) when the strip cannot be packed.
    static std::optional<QByteArray> BuildBfnt(const QImage& strip, QString* why = nullptr);
    // Whether BuildBfnt would pack the strip, without building the record.
    static bool CanBuild(const QImage& strip, QString* why = nullptr);
};
