#pragma once
#include <QByteArray>

// How the elements of a section are kept in a theme folder, by the type
// code at the start of the section's name.
enum class ThemeKind {
    Texture, // TXUR: .png / .dds
    Image,   // IMAG: .json
    Texts,   // TEXT: texts.json
    Colours, // TXCO: colours.json
    Record,  // a type with a field table: .json
    Archive, // RAWD: .json and a folder of the entries
    Font,    // BFNT: the glyph strip .bmp and .json
    Bytes,   // everything else: .bin
};

class ThemeKinds {
  public:
    static ThemeKind Of(const QByteArray& sectionName);
};
