/*
 * Holds every section type's record layouts as compile-time tables and answers lookups on them.
 * Rows are built with F and grouped per type into VersionTable arrays. Each array holds either one
 * layout with a null version or several layouts keyed by version strings such as "2000". These
 * arrays hang from kSectionTypes; All hands out the whole registry and Versions finds one type's
 * layouts by its code. Nothing here changes at run time, so every returned span stays valid for
 * the whole program.
 */
#include "catalog/FieldTables.h"

#include <cstring>

// The section types and the element layouts of the widget records as the
// head unit stores them: one table per type and version. Formats and names are the labels users know
// and exchange, so odd spellings and the duplicate offset in the MCTX 2006
// table are kept on purpose. Each row reads offset, size, kind, format,
// name; negative kinds are read-only.

namespace {

// Takes its arguments in the row order offset, size, kind, while FieldDesc stores kind first. F(4,
// 4, 1, "%d", "OverAll") therefore becomes kind 1, offset 4, size 4. Being constexpr, it lets
// every table below be a constant array.
constexpr FieldDesc F(int offset, int size, int kind, const char* format, const char* name) {
    return FieldDesc{kind, offset, size, format, name};
}

// ACLK, every version
constexpr FieldDesc ACLK[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "OverAll"),
    F(8, 4, 3, "%08X", "BigHandInternalColor"),
    F(12, 4, 3, "%08X", "BigHandBorderColor"),
    F(16, 4, 3, "%08X", "BigHandShadowColor"),
    F(20, 4, 3, "%08X", "SmallHandInternalColor"),
    F(24, 4, 3, "%08X", "SmallHandBorderColor"),
    F(28, 4, 3, "%08X", "SmallHandShadowColor"),
    F(36, 2, 4, "%04X", "BackgroundImage"),
    F(44, 2, 4, "%04X", "CenterImage"),
    F(48, 2, 1, "%d", "X"),
    F(50, 2, 1, "%d", "Y"),
    F(52, 2, 1, "%d", "ShadowHorShift"),
    F(54, 2, 1, "%d", "ShadowVerShift"),
    F(56, 2, 1, "%d", "BigHandBorderWidth"),
    F(58, 2, 1, "%d", "SmallHandBorderWidth"),
    F(60, 2, -1, "%d", "BigHandPointsCount"),
    F(62, 2, -1, "%d", "SmallHandPointsCount"),
    F(64, 4, -1, "%08X", "offset BigHandPointX table"),
    F(68, 4, -1, "%08X", "offset BigHandPointY table"),
    F(72, 4, -1, "%08X", "offset SmallHandPointX table"),
    F(76, 4, -1, "%08X", "offset SmallHandPointY table"),
};

// BKGD, every version
constexpr FieldDesc BKGD[] = {
    F(0, 2, -1, "%04X", "reloc"), F(2, 2, -1, "%04X", "nreloc"), F(8, 2, 1, "%04X", "Image"),
    F(12, 2, 1, "%d", "Left"),    F(14, 2, 1, "%d", "Top"),
};

// BFNT, every version
constexpr FieldDesc BFNT[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(65535, 0, -6, "%d", "Characters defined"),
    F(4, 2, -1, "%d", "HeightTexture"),
    F(6, 2, -1, "%d", "WidthTexture"),
    F(8, 1, -1, "%d", "HeightCharacter"),
    F(9, 1, -1, "%d", "Baseline"),
    F(12, 4, -1, "%08X", "TextureSize"),
    F(16, 4, -1, "%08X", "GLType"),
    F(20, 4, -1, "%08X", "Texture ptr"),
    F(24, 4, -1, "%08X", "Character Info Table ptr"),
};

// CBTN, version 2000
constexpr FieldDesc CBTN_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%d", "Font"),
    F(16, 4, 5, "%.4s", "TextIndexModule"),
    F(20, 2, 1, "%d", "Left"),
    F(22, 2, 1, "%d", "Top"),
    F(24, 2, 1, "%d", "TextDX"),
    F(26, 2, 1, "%d", "TextDY"),
    F(28, 1, 1, "%02X", "Style"),
    F(29, 1, -1, "%d", "ImageCount"),
    F(30, 1, -1, "%d", "TextColorCount"),
    F(31, 1, 1, "%02X", "Alignment"),
    F(32, 1, 1, "%d", "UnitCode"),
    F(33, 1, -1, "%d", "TextCount"),
    F(36, 4, -1, "%08X", "offset Image table"),
    F(40, 4, -1, "%08X", "offset TextColor table"),
    F(44, 4, -1, "%08X", "offset TextIndex table"),
};

// CBTN, version 2006
constexpr FieldDesc CBTN_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%d", "Font"),
    F(20, 2, 1, "%d", "IndexedText"),
    F(24, 2, 1, "%d", "Left"),
    F(26, 2, 1, "%d", "Top"),
    F(28, 2, 1, "%d", "TextDX"),
    F(30, 2, 1, "%d", "TextDY"),
    F(32, 1, 1, "%02X", "Style"),
    F(33, 1, -1, "%d", "ImageCount"),
    F(34, 1, -1, "%d", "TextColorCount"),
    F(35, 1, 1, "%02X", "Alignment"),
    F(36, 4, -1, "%08X", "offset Image table"),
    F(40, 4, -1, "%08X", "offset TextColor table"),
};

// CRZO, version 2000
constexpr FieldDesc CRZO_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),    F(2, 2, -1, "%04X", "nreloc"),   F(4, 4, 1, "%d", "Overall"),
    F(8, 2, 1, "%d", "Left"),        F(10, 2, 1, "%d", "Top"),        F(12, 2, 1, "%d", "ZoomWidth"),
    F(14, 2, 1, "%d", "ZoomHeight"), F(16, 4, 1, "%d", "MapContext"),
};

// CRZO, version 2001
constexpr FieldDesc CRZO_2001[] = {
    F(0, 2, -1, "%04X", "reloc"),    F(2, 2, -1, "%04X", "nreloc"),   F(4, 4, 1, "%d", "Overall"),
    F(8, 2, 1, "%d", "Left"),        F(10, 2, 1, "%d", "Top"),        F(12, 2, 1, "%d", "ZoomWidth"),
    F(14, 2, 1, "%d", "ZoomHeight"), F(16, 4, 1, "%d", "MapContext"), F(24, 2, 1, "%d", "BgImage"),
    F(28, 1, 1, "%d", "BgPresence"),
};

// CRZO, version 2002
constexpr FieldDesc CRZO_2002[] = {
    F(0, 2, -1, "%04X", "reloc"),    F(2, 2, -1, "%04X", "nreloc"),   F(4, 4, 1, "%d", "Overall"),
    F(8, 2, 1, "%d", "Left"),        F(10, 2, 1, "%d", "Top"),        F(12, 2, 1, "%d", "ZoomWidth"),
    F(14, 2, 1, "%d", "ZoomHeight"), F(16, 4, 1, "%d", "MapContext"), F(24, 2, 1, "%d", "BgImage"),
    F(32, 2, 1, "%d", "BgColor"),    F(36, 1, 1, "%d", "BgPresence"),
};

// DBTN, version 2000
constexpr FieldDesc DBTN_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Font"),
    F(20, 2, 1, "%04X", "ArrowImage"),
    F(24, 2, 1, "%d", "Left"),
    F(26, 2, 1, "%d", "Top"),
    F(28, 2, 1, "%d", "TextDX"),
    F(30, 2, 1, "%d", "TextDY"),
    F(32, 2, 1, "%d", "TextWidth"),
    F(34, 2, 1, "%d", "ArrowDX"),
    F(36, 2, 1, "%d", "ArrowDY"),
    F(38, 2, 1, "%d", "ScrollingPeriod"),
    F(40, 1, 1, "%02X", "Style"),
    F(41, 1, -1, "%d", "ImageCount"),
    F(42, 1, -1, "%d", "TextColorCount"),
    F(43, 1, 1, "%02X", "Alignment"),
    F(48, 4, -1, "%08X", "offset Image table"),
    F(52, 4, -1, "%08X", "offset TextColor table"),
};

// DBTN, version 2001
constexpr FieldDesc DBTN_2001[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Font"),
    F(20, 2, 1, "%04X", "ArrowImage"),
    F(24, 2, 1, "%d", "Left"),
    F(26, 2, 1, "%d", "Top"),
    F(28, 2, 1, "%d", "TextDX"),
    F(30, 2, 1, "%d", "TextDY"),
    F(32, 2, 1, "%d", "TextWidth"),
    F(34, 2, 1, "%d", "ArrowDX"),
    F(36, 2, 1, "%d", "ArrowDY"),
    F(38, 2, 1, "%d", "ScrollingPeriod"),
    F(40, 1, 1, "%02X", "Style"),
    F(41, 1, -1, "%d", "ImageCount"),
    F(42, 1, -1, "%d", "TextColorCount"),
    F(43, 1, 1, "%02X", "Alignment"),
    F(44, 1, 1, "%02X", "ScrollBehavior"),
    F(48, 4, -1, "%08X", "offset Image table"),
    F(52, 4, -1, "%08X", "offset TextColor table"),
};

// DCBT, every version
constexpr FieldDesc DCBT[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%d", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "TextWidth"),
    F(26, 1, 1, "%02X", "Style"),
    F(27, 1, -1, "%d", "ImageCount"),
    F(28, 1, -1, "%d", "TextColorCount"),
    F(29, 1, 1, "%02X", "Alignment"),
    F(32, 4, -1, "%08X", "offset Image table"),
    F(36, 4, -1, "%08X", "offset TextColor table"),
};

// DTXT, every version
constexpr FieldDesc DTXT[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(8, 4, 1, "%d", "IsSynchronized"),
    F(12, 4, 1, "%d", "BlinkingPeriod"),
    F(16, 4, 1, "%d", "HasBackground"),
    F(24, 2, 1, "%d", "TextColor"),
    F(32, 2, 1, "%d", "Font"),
    F(40, 2, 1, "%d", "Background"),
    F(44, 2, 1, "%d", "X"),
    F(46, 2, 1, "%d", "Y"),
    F(48, 2, 1, "%d", "TextWidth"),
    F(50, 2, 1, "%d", "Interline"),
    F(52, 2, 1, "%d", "BgHOffset"),
    F(54, 2, 1, "%d", "BgVOffset"),
    F(56, 1, 1, "%02X", "TextHorAlignment"),
    F(57, 1, 1, "%02X", "TextVerAlignment"),
};

// DYPI, version 2006
constexpr FieldDesc DYPI_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),        F(2, 2, -1, "%04X", "nreloc"),      F(4, 4, 1, "%d", "Overall"),
    F(8, 2, 1, "%d", "Left/Width"),      F(10, 2, 1, "%d", "Top/Height"),    F(20, 2, 1, "%d", "Image"),
    F(24, 1, 1, "%02X", "Dependencies"), F(25, 1, 1, "%02X", "Enlargement"),
};

// DYPI, version 2007
constexpr FieldDesc DYPI_2007[] = {
    F(0, 2, -1, "%04X", "reloc"),        F(2, 2, -1, "%04X", "nreloc"),      F(4, 4, 1, "%d", "Overall"),
    F(8, 2, 1, "%d", "Width"),           F(10, 2, 1, "%d", "Height"),        F(16, 2, 1, "%d", "Image"),
    F(20, 1, 1, "%02X", "Dependencies"), F(21, 1, 1, "%02X", "Enlargement"),
};

// EDTB, version 2000
constexpr FieldDesc EDTB_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "SelectedColor"),
    F(20, 2, 1, "%02X", "NotSelectedColor"),
    F(28, 2, 1, "%02X", "NotSelectableColor"),
    F(36, 2, 1, "%02X", "Font"),
    F(40, 4, 5, "%.4s", "TextModule"),
    F(44, 2, 1, "%d", "Left"),
    F(46, 2, 1, "%d", "Top"),
    F(48, 1, -1, "%d", "KeyCount"),
    F(49, 1, 1, "%02X", "Style"),
    F(50, 1, 1, "%d", "unknown"),
    F(51, 1, -1, "%d", "ImageCount"),
    F(52, 1, 1, "%d", "KeyByLine"),
    F(56, 4, -1, "%08X", "offset KeyDX table"),
    F(60, 4, -1, "%08X", "offset KeyDY table"),
    F(64, 4, -1, "%08X", "offset ImagePointer table"),
    F(68, 4, -1, "%08X", "offset unknown table"),
    F(72, 4, -1, "%08X", "offset BgSelected table"),
    F(76, 4, -1, "%08X", "offset BgNotSelectable table"),
    F(80, 4, -1, "%08X", "offset TextIndex table"),
};

// EDTB, version 2006
constexpr FieldDesc EDTB_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "SelectedColor"),
    F(20, 2, 1, "%02X", "NotSelectedColor"),
    F(28, 2, 1, "%02X", "NotSelectableColor"),
    F(36, 2, 1, "%02X", "Font"),
    F(40, 2, 1, "%d", "Left"),
    F(42, 2, 1, "%d", "Top"),
    F(44, 1, -1, "%d", "KeyCount"),
    F(45, 1, 1, "%02X", "Style"),
    F(46, 1, -1, "%d", "ImageCount"),
    F(47, 1, 1, "%d", "KeyByLine"),
    F(48, 4, -1, "%08X", "offset KeyDX table"),
    F(52, 4, -1, "%08X", "offset KeyDY table"),
    F(56, 4, -1, "%08X", "offset ImagePointer table"),
    F(60, 4, -1, "%08X", "offset TextPointer table"),
    F(64, 4, -1, "%08X", "offset unknown table"),
    F(68, 4, -1, "%08X", "offset BgSelected table"),
    F(72, 4, -1, "%08X", "offset BgNotSelectable table"),
};

// EDTX, every version
constexpr FieldDesc EDTX[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "TextWidth"),
    F(26, 1, 1, "%02X", "Style"),
    F(27, 1, -1, "%d", "NotSelectedTextColor"),
    F(28, 1, -1, "%d", "SelectedTextColorCount"),
    F(29, 1, -1, "%d", "CursorCount"),
    F(30, 1, -1, "%d", "BackgroundCount"),
    F(32, 4, -1, "%08X", "offset NotSelectedPointer table"),
    F(36, 4, -1, "%08X", "offset SelectedPointer table"),
    F(40, 4, -1, "%08X", "offset CursorPointer table"),
    F(44, 4, -1, "%08X", "offset BackgroundPointer table"),
};

// FBAR, every version
constexpr FieldDesc FBAR[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "CursorFont"),
    F(20, 2, 1, "%02X", "Background"),
    F(28, 2, 1, "%02X", "Foreground"),
    F(36, 2, 1, "%02X", "CursorBgImage"),
    F(44, 2, 1, "%02X", "CursorPointerImage"),
    F(52, 2, 1, "%02X", "CursorTextColor"),
    F(60, 2, 1, "%d", "Left"),
    F(62, 2, 1, "%d", "Top"),
    F(64, 2, 1, "%d", "FgShift"),
    F(66, 2, 1, "%04X", "PbStyle"),
    F(68, 2, 1, "%d", "2ndShift"),
    F(70, 1, 1, "%02X", "Style"),
    F(71, 1, -1, "%d", "3rdValueCount"),
    F(72, 1, -1, "%d", "CursorTextCount"),
    F(73, 1, -1, "%d", "UnitDependance"),
    F(76, 4, -1, "%08X", "offset 3rdValue table"),
    F(80, 4, -1, "%08X", "offset 3rdRange table"),
};

// FBTN, version 2000
constexpr FieldDesc FBTN_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "Font"),
    F(16, 4, 5, "%.4s", "TextIndexModule"),
    F(20, 2, 1, "%d", "Left"),
    F(22, 2, 1, "%d", "Top"),
    F(24, 2, 1, "%d", "GetTextDX"),
    F(26, 2, 1, "%d", "GetTextDY"),
    F(28, 1, 1, "%02X", "Style"),
    F(29, 1, -1, "%d", "ImageCount"),
    F(30, 1, -1, "%d", "TextColorCount"),
    F(31, 1, -1, "%02X", "GetAlignment"),
    F(32, 1, -1, "%d", "GetUnitCode"),
    F(33, 1, -1, "%d", "GetTextCount"),
    F(36, 4, -1, "%08X", "offset Image table"),
    F(40, 4, -1, "%08X", "offset TextColor table"),
    F(44, 4, -1, "%08X", "offset TextIndex table"),
};

// FBTN, version 2006
constexpr FieldDesc FBTN_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "Font"),
    F(20, 2, 1, "%02X", "TextIndex"),
    F(24, 2, 1, "%d", "Left"),
    F(26, 2, 1, "%d", "Top"),
    F(28, 2, 1, "%d", "GetTextDX"),
    F(30, 2, 1, "%d", "GetTextDY"),
    F(32, 1, 1, "%02X", "Style"),
    F(33, 1, -1, "%d", "ImageCount"),
    F(34, 1, -1, "%d", "TextColorCount"),
    F(35, 1, -1, "%02X", "GetAlignment"),
    F(36, 4, -1, "%08X", "offset Image table"),
    F(40, 4, -1, "%08X", "offset TextColor table"),
};

// FONT, version 2000
constexpr FieldDesc FONT_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 2, 1, "%d", "FontScale"),
    F(6, 1, -1, "%d", "BlockCount"),
    F(8, 4, -1, "%08X", "offset BlockIndex table"),
};

// FONT, version 2007
constexpr FieldDesc FONT_2007[] = {
    F(0, 2, -1, "%04X", "reloc"),    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 2, 1, "%d", "FontScale"),   F(6, 1, -1, "%d", "BlockCount"),
    F(7, 1, 1, "%02X", "FontStyle"), F(8, 4, -1, "%08X", "offset BlockIndexPointer table"),
};

// FXPI, every version
constexpr FieldDesc FXPI[] = {
    F(0, 2, -1, "%04X", "reloc"),       F(2, 2, -1, "%04X", "nreloc"), F(4, 4, 1, "%d", "Level"),
    F(8, 4, 1, "%d", "IsSynchronized"), F(12, 2, 1, "%d", "Left"),     F(14, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%02X", "Image"),
};

// FXTX, version 2000
constexpr FieldDesc FXTX_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),      F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),         F(8, 4, 1, "%d", "BlinkingPeriod"),
    F(16, 2, 1, "%02X", "Font"),       F(24, 2, 1, "%02X", "TextColor"),
    F(32, 2, 1, "%02X", "Background"), F(36, 4, 5, "%.4s", "TextModule"),
    F(40, 2, 1, "%d", "Left"),         F(42, 2, 1, "%d", "Top"),
    F(44, 2, 1, "%d", "BgHOffset"),    F(46, 2, 1, "%d", "BgVOffset"),
    F(48, 2, 1, "%d", "TextWidth"),    F(50, 1, 1, "%d", "Interline"),
    F(51, 1, 1, "%d", "unknown"),      F(52, 1, 1, "%d", "Style"),
    F(53, 1, -1, "%d", "TextCount"),   F(56, 4, -1, "%08X", "offset TextIndex table"),
};

// FXTX, version 2006
constexpr FieldDesc FXTX_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),       F(2, 2, -1, "%04X", "nreloc"),    F(4, 4, 1, "%d", "Level"),
    F(8, 4, 1, "%d", "BlinkingPeriod"), F(16, 2, 1, "%02X", "Font"),      F(24, 2, 1, "%02X", "TextColor"),
    F(32, 2, 1, "%02X", "Background"),  F(40, 4, 1, "%02X", "TextIndex"), F(44, 2, 1, "%d", "Left"),
    F(46, 2, 1, "%d", "Top"),           F(48, 2, 1, "%d", "BgHOffset"),   F(50, 2, 1, "%d", "BgVOffset"),
    F(52, 2, 1, "%d", "TextWidth"),     F(54, 1, 1, "%d", "Interline"),   F(55, 1, 1, "%d", "Style"),
};

// ICBT, every version
constexpr FieldDesc ICBT[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%02X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "TextWidth"),
    F(26, 1, 1, "%d", "Interline"),
    F(27, 1, 1, "%02X", "Style"),
    F(28, 1, -1, "%d", "ImageCount"),
    F(29, 1, -1, "%d", "TextColorCount"),
    F(30, 1, -1, "%d", "TextHorAlignment"),
    F(31, 1, -1, "%d", "TextVerAlignment"),
    F(32, 4, -1, "%08X", "offset ImagePointer table"),
    F(36, 4, -1, "%08X", "offset TextColorPointer table"),
};

// IMEN, every version
constexpr FieldDesc IMEN[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 4, "%04X", "Image"),
    F(20, 2, 4, "%04X", "CursorImage"),
    F(28, 2, 1, "%04X", "Font"),
    F(32, 2, 1, "%d", "Left"),
    F(34, 2, 1, "%d", "Top"),
    F(36, 2, 1, "%d", "TextDX"),
    F(38, 2, 1, "%d", "TextDY"),
    F(40, 2, 1, "%04X", "SpaceEvenly"),
    F(42, 1, 1, "%02X", "Style"),
    F(43, 1, -1, "%d", "TextColorCount"),
    F(44, 1, 1, "%02X", "TextAlignment"),
    F(45, 1, 1, "%d", "UnitCode"),
    F(46, 1, -1, "%d", "ItemCount"),
    F(48, 4, -1, "%08X", "offset Color table"),
};

// ITXT, every version
constexpr FieldDesc ITXT[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(8, 4, 1, "%d", "HasBackground"),
    F(12, 4, 1, "%d", "BlinkingPeriod"),
    F(20, 4, 1, "%d", "TextColor"),
    F(28, 4, 1, "%d", "Font"),
    F(36, 4, 1, "%d", "Background"),
    F(40, 2, 1, "%d", "X"),
    F(42, 2, 1, "%d", "Y"),
    F(44, 2, 1, "%d", "TextWidth"),
    F(46, 2, 1, "%d", "Interline"),
    F(48, 2, 1, "%d", "BgHOffset"),
    F(50, 2, 1, "%d", "BgVOffset"),
    F(52, 1, 1, "%02X", "TextHorAlignment"),
    F(53, 1, 1, "%02X", "TextVerAlignment"),
};

// LIST, version 2000
constexpr FieldDesc LIST_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Background"),
    F(20, 2, 1, "%04X", "Arrow"),
    F(28, 2, 1, "%04X", "Font"),
    F(36, 2, 1, "%04X", "SelectedColor"),
    F(44, 2, 1, "%04X", "NotSelectedColor"),
    F(52, 2, 1, "%04X", "NotSelectableColor"),
    F(60, 2, 1, "%04X", "Cursor"),
    F(68, 2, 1, "%04X", "ScrollbarBg"),
    F(76, 2, 1, "%04X", "Scrollbar"),
    F(80, 2, 1, "%d", "Left"),
    F(82, 2, 1, "%d", "Top"),
    F(84, 2, 1, "%d", "VisibleWidth"),
    F(86, 2, 1, "%d", "VisibleHeight"),
    F(88, 2, 1, "%d", "VerticalSpacing"),
    F(90, 2, 1, "%d", "TopMargin"),
    F(92, 2, 1, "%d", "LeftMargin"),
    F(94, 2, 1, "%d", "TextImageShift"),
    F(96, 2, 1, "%d", "ScrollbarDX"),
    F(98, 2, 1, "%d", "ScrollbarDY"),
    F(100, 2, 1, "%d", "ScrollbarShift"),
    F(102, 2, 1, "%d", "ScrollbarMinSize"),
    F(104, 2, 1, "%d", "ScrollingPeriod"),
    F(106, 1, -1, "%d", "ColumnCount"),
    F(107, 1, 1, "%02X", "Style"),
    F(108, 4, -1, "%08X", "offset ColumnPosition table"),
    F(112, 4, -1, "%08X", "offset ColumnSize table"),
    F(116, 4, -1, "%08X", "offset ColumnAlignment table"),
};

// LIST, version 2001
constexpr FieldDesc LIST_2001[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Background"),
    F(20, 2, 1, "%04X", "Arrow"),
    F(28, 2, 1, "%04X", "Font"),
    F(36, 2, 1, "%04X", "SelectedColor"),
    F(44, 2, 1, "%04X", "NotSelectedColor"),
    F(52, 2, 1, "%04X", "NotSelectableColor"),
    F(60, 2, 1, "%04X", "Cursor"),
    F(68, 2, 1, "%04X", "ScrollbarBg"),
    F(76, 2, 1, "%04X", "Scrollbar"),
    F(80, 2, 1, "%d", "Left"),
    F(82, 2, 1, "%d", "Top"),
    F(84, 2, 1, "%d", "VisibleWidth"),
    F(86, 2, 1, "%d", "VisibleHeight"),
    F(88, 2, 1, "%d", "VerticalSpacing"),
    F(90, 2, 1, "%d", "TopMargin"),
    F(92, 2, 1, "%d", "LeftMargin"),
    F(94, 2, 1, "%d", "TextImageShift"),
    F(96, 2, 1, "%d", "ScrollbarDX"),
    F(98, 2, 1, "%d", "ScrollbarDY"),
    F(100, 2, 1, "%d", "ScrollbarShift"),
    F(102, 2, 1, "%d", "ScrollbarMinSize"),
    F(104, 2, 1, "%d", "ScrollingPeriod"),
    F(106, 1, -1, "%d", "ColumnCount"),
    F(107, 1, 1, "%02X", "Style"),
    F(108, 1, 1, "%02X", "ScrollBehavior"),
    F(112, 4, -1, "%08X", "offset ColumnPosition table"),
    F(116, 4, -1, "%08X", "offset ColumnSize table"),
    F(120, 4, -1, "%08X", "offset ColumnAlignment table"),
};

// MCTX, version 2000
constexpr FieldDesc MCTX_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "ScrollingPeriod"),
    F(26, 1, 1, "%02X", "Alignment"),
    F(27, 1, 1, "%02X", "Style"),
    F(28, 1, -1, "%d", "ImageCount"),
    F(29, 1, -1, "%d", "TextColorCount"),
    F(31, 1, -1, "%d", "ChoiceCount"),
    F(32, 1, -1, "%d", "TextCount"),
    F(33, 1, 1, "%02X", "ScrollBehavior"),
    F(34, 2, 1, "%d", "TextWidth"),
    F(36, 4, -1, "%08X", "offset TextColorPointer table"),
    F(40, 4, -1, "%08X", "offset ImagePointer table"),
};

// MCTX, version 2001
constexpr FieldDesc MCTX_2001[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "ScrollingPeriod"),
    F(26, 1, 1, "%02X", "Alignment"),
    F(27, 1, 1, "%02X", "Style"),
    F(28, 1, -1, "%d", "ImageCount"),
    F(29, 1, -1, "%d", "TextColorCount"),
    F(30, 1, 1, "%d", "UnitDependance"),
    F(31, 1, -1, "%d", "ChoiceCount"),
    F(32, 1, -1, "%d", "TextCount"),
    F(34, 2, 1, "%d", "TextWidth"),
    F(36, 4, -1, "%08X", "offset TextColorPointer table"),
    F(40, 4, -1, "%08X", "offset ImagePointer table"),
};

// MCTX, version 2006
constexpr FieldDesc MCTX_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "TextDX"),
    F(22, 2, 1, "%d", "TextDY"),
    F(24, 2, 1, "%d", "ScrollingPeriod"),
    F(26, 1, 1, "%02X", "Alignment"),
    F(27, 1, 1, "%02X", "Style"),
    F(28, 1, -1, "%d", "ImageCount"),
    F(29, 1, -1, "%d", "TextColorCount"),
    F(30, 1, -1, "%d", "ChoiceCount"),
    F(31, 1, 1, "%02X", "ScrollBehavior"),
    F(32, 2, 1, "%d", "TextWidth"),
    F(36, 4, -1, "%08X", "offset TextColorPointer table"),
    F(40, 4, -1, "%08X", "offset ImagePointer table"),
    F(40, 4, -1, "%08X", "offset TextIndexPointer table"),
};

// MENU, version 2000
constexpr FieldDesc MENU_2000[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Image"),
    F(20, 2, 1, "%04X", "CursorImage"),
    F(28, 2, 1, "%04X", "Font"),
    F(32, 2, 1, "%d", "Left"),
    F(34, 2, 1, "%d", "Top"),
    F(36, 2, 1, "%d", "TextDX"),
    F(38, 2, 1, "%d", "TextDY"),
    F(40, 2, 1, "%d", "SpaceEvenly"),
    F(42, 1, 1, "%02X", "Style"),
    F(43, 1, -1, "%d", "TextColorCount"),
    F(44, 1, 1, "%02X", "TextAlignment"),
    F(45, 1, 1, "%d", "UnitCode"),
    F(46, 1, -1, "%d", "ItemCount"),
    F(47, 1, -1, "%d", "TextCount"),
    F(48, 4, -1, "%08X", "offset TextColorPointer table"),
    F(52, 4, -1, "%08X", "offset TextPointer table"),
};

// MENU, version 2006
constexpr FieldDesc MENU_2006[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "Image"),
    F(20, 2, 1, "%04X", "CursorImage"),
    F(28, 2, 1, "%04X", "Font"),
    F(32, 2, 1, "%d", "Left"),
    F(34, 2, 1, "%d", "Top"),
    F(36, 2, 1, "%d", "TextDX"),
    F(38, 2, 1, "%d", "TextDY"),
    F(40, 2, 1, "%d", "SpaceEvenly"),
    F(42, 1, 1, "%02X", "Style"),
    F(43, 1, -1, "%d", "TextColorCount"),
    F(44, 1, 1, "%02X", "TextAlignment"),
    F(45, 1, -1, "%d", "ItemCount"),
    F(48, 4, -1, "%08X", "offset TextColorPointer table"),
    F(52, 4, -1, "%08X", "offset TextPointer table"),
};

// SEBR, every version
constexpr FieldDesc SEBR[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%d", "Level"),
    F(12, 2, 1, "%04X", "CursorFont"),
    F(16, 4, 5, "%.4s", "TextModule"),
    F(20, 2, 1, "%d", "Left"),
    F(22, 2, 1, "%d", "Top"),
    F(24, 2, 1, "%d", "FgShift"),
    F(26, 2, 1, "%02X", "PbStyle"),
    F(28, 2, 1, "%d", "2ndShift"),
    F(30, 1, 1, "%02X", "Style"),
    F(31, 1, 1, "%d", "3rdValueCount"),
    F(32, 1, -1, "%d", "CursorTextCount"),
    F(33, 1, 1, "%d", "UnitDependance"),
    F(34, 1, -1, "%d", "ImageCount"),
    F(35, 1, -1, "%d", "CursorImageCount"),
    F(36, 1, -1, "%d", "CursorTextColorCount"),
    F(40, 4, -1, "%08X", "offset BackgroundPointer table"),
    F(44, 4, -1, "%08X", "offset ForegroundPointer table"),
    F(48, 4, -1, "%08X", "offset 3rdValue table"),
    F(52, 4, -1, "%08X", "offset 3rdRange table"),
    F(56, 4, -1, "%08X", "offset CursorBackgroundPointer table"),
    F(60, 4, -1, "%08X", "offset CursorImagePointer table"),
    F(64, 4, -1, "%08X", "offset TextIndex table"),
    F(68, 4, -1, "%08X", "offset CursorTextColor table"),
};

// TXIN, every version
constexpr FieldDesc TXIN[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 1, 1, "%02X", "Style"),
    F(5, 1, 1, "%d", "UnitDependance"),
    F(6, 1, -1, "%d", "TextCount"),
    F(8, 4, 5, "%.4s", "TextModule"),
    F(12, 4, -1, "%08X", "offset TextIndex table"),
};

// VRPI, every version
constexpr FieldDesc VRPI[] = {
    F(0, 2, -1, "%04X", "reloc"), F(2, 2, -1, "%04X", "nreloc"), F(4, 4, 1, "%02X", "Level"),
    F(8, 2, 1, "%d", "Left"),     F(10, 2, 1, "%d", "Top"),
};

// VWTX, every version
constexpr FieldDesc VWTX[] = {
    F(0, 2, -1, "%04X", "reloc"),
    F(2, 2, -1, "%04X", "nreloc"),
    F(4, 4, 1, "%02X", "Level"),
    F(12, 2, 1, "%02X", "Font"),
    F(16, 2, 1, "%d", "Left"),
    F(18, 2, 1, "%d", "Top"),
    F(20, 2, 1, "%d", "ScrollbarDX"),
    F(22, 2, 1, "%d", "ScrollbarDY"),
    F(24, 2, 1, "%d", "ScrollbarShift"),
    F(26, 2, 1, "%d", "ScrollbarMinSize"),
    F(28, 2, 1, "%d", "VisibleWidth"),
    F(30, 2, 1, "%d", "VisibleHeight"),
    F(32, 2, 1, "%d", "LeftMargin"),
    F(34, 2, 1, "%d", "TopMargin"),
    F(36, 2, 1, "%d", "VerticalSpacing"),
    F(38, 1, 1, "%02X", "Style"),
    F(39, 1, -1, "%d", "BgImageCount"),
    F(40, 1, -1, "%d", "ScrollbarBgCount"),
    F(41, 1, -1, "%d", "CursorImageCount"),
    F(42, 1, -1, "%d", "TextColorCount"),
    F(44, 4, -1, "%08X", "offset BackgroundPointer table"),
    F(48, 4, -1, "%08X", "offset ScrollbarBgPointer table"),
    F(52, 4, -1, "%08X", "offset ScrollbarPointer table"),
    F(56, 4, -1, "%08X", "offset TextColorPointer table"),
};

// _UNKNOWN, every version
constexpr FieldDesc UNKNOWN[] = {
    F(0, 2, -1, "%04X", "UNSUPPORTED SECTION: reloc table offset"),
    F(2, 2, -1, "%04X", "UNSUPPORTED SECTION: reloc table size"),
};

// One layout for every version. Its six hand colours are the only kind-3 rows in these tables, so
// they are the only fields FieldInput reads as #RRGGBB or none. Its two images (kind 4, "%04X", 2
// bytes) are parsed like integers and range 0x0000 to 0xFFFF.
constexpr VersionTable ACLK_versions[] = {{nullptr, ACLK}};
// One layout for every version. Image is kind 1 but formatted "%04X", so FieldRange treats it as
// hexadecimal 0x0000 to 0xFFFF. Left and Top, "%d" in 2 bytes, take -32768 to 65535. Bytes 4 to 7
// and 10 to 11 have no row.
constexpr VersionTable BKGD_versions[] = {{nullptr, BKGD}};
// One layout for every version, shown by the BaseFonts view rather than the field list. Every row
// has a negative kind, so FieldInput::Parse refuses each BFNT field as read-only. The constant row
// (kind -6) sits between nreloc and HeightTexture, so row order here is not offset order.
constexpr VersionTable BFNT_versions[] = {{nullptr, BFNT}};
// Version "2000" is listed first. In "2000", a 4-character text field (kind 5) sits at 16 with
// Left at 20, and UnitCode, TextCount and a TextIndex table follow. "2006" drops the text field,
// puts the integer IndexedText at 20 and shifts Left through Alignment up by 4 bytes. Both keep
// the Image and TextColor table offsets at 36 and 40.
constexpr VersionTable CBTN_versions[] = {{"2000", CBTN_2000}, {"2006", CBTN_2006}};
// Three layouts share offsets up to MapContext at 16. "2001" adds BgImage at 24 and a 1-byte
// BgPresence at 28. "2002" adds BgColor at 32 and moves BgPresence to 36. BgColor is a kind-1 "%d"
// integer of 2 bytes, so it takes -32768 to 65535 and not #RRGGBB.
constexpr VersionTable CRZO_versions[] = {{"2000", CRZO_2000}, {"2001", CRZO_2001}, {"2002", CRZO_2002}};
// The two layouts match row for row except that "2001" adds ScrollBehavior, one byte at 44 in
// "%02X", so 0x00 to 0xFF. Font and ArrowImage are "%04X" integers and take 0x0000 to 0xFFFF in
// both.
constexpr VersionTable DBTN_versions[] = {{"2000", DBTN_2000}, {"2001", DBTN_2001}};
// One layout for every version, with the same offsets 16 to 26 as EDTX (Left through Style). Font
// here is "%d" in 2 bytes (-32768 to 65535), where EDTX's Font is hexadecimal. The one-byte counts
// and both table offsets are read-only.
constexpr VersionTable DCBT_versions[] = {{nullptr, DCBT}};
// One layout for every version. Level, IsSynchronized, BlinkingPeriod and HasBackground are 4-byte
// "%d" rows at 4, 8, 12 and 16, so each takes the int32 range. TextColor, Font and Background are
// 2 bytes here, at 24, 32 and 40.
constexpr VersionTable DTXT_versions[] = {{nullptr, DTXT}};
// There is no layout for every version, only "2006" and "2007". "2006" labels bytes 8 and 10
// "Left/Width" and "Top/Height" and has Image at 20 and the two style bytes at 24 and 25. "2007"
// names them Width and Height and moves Image to 16 and the style bytes to 20 and 21.
constexpr VersionTable DYPI_versions[] = {{"2006", DYPI_2006}, {"2007", DYPI_2007}};
// "2000" holds a 4-character TextModule at 40, Left and Top at 44 and 46, an editable byte at 50
// and seven table offsets ending with the TextIndex table at 80. "2006" drops TextModule and that
// byte, puts Left and Top at 40 and 42, and ends at 72 with a TextPointer table instead. Its
// colour rows are 2-byte "%02X" integers (0x0000 to 0xFFFF), not kind 3.
constexpr VersionTable EDTB_versions[] = {{"2000", EDTB_2000}, {"2006", EDTB_2006}};
// One layout for every version. Font is "%02X" in 2 bytes, and the range follows the size, not the
// format width, so it takes 0x0000 to 0xFFFF and Format pads it to 4 digits. The four counts at 27
// to 30 and the four table offsets are read-only.
constexpr VersionTable EDTX_versions[] = {{nullptr, EDTX}};
// One layout for every version. Its six 2-byte "%02X" references sit every 8 bytes from 12 to 52
// and each takes 0x0000 to 0xFFFF. PbStyle is "%04X" with the same range. 3rdValueCount and
// UnitDependance are read-only here but editable in SEBR.
constexpr VersionTable FBAR_versions[] = {{nullptr, FBAR}};
// Laid out like CBTN: "2000" has a 4-character TextIndexModule at 16 and Left at 20, while "2006"
// replaces it with the 2-byte hex integer TextIndex at 20 and shifts the following rows by 4.
// Unlike CBTN's Alignment, GetAlignment is read-only in both, and "2000" also keeps GetUnitCode,
// GetTextCount and the TextIndex table read-only.
constexpr VersionTable FBTN_versions[] = {{"2000", FBTN_2000}, {"2006", FBTN_2006}};
// "2007" matches "2000" except for FontStyle, an editable byte at 7 between BlockCount and the
// table offset at 8, and a different label for that table. FontScale is 2-byte "%d" in both,
// -32768 to 65535.
constexpr VersionTable FONT_versions[] = {{"2000", FONT_2000}, {"2007", FONT_2007}};
// One layout for every version. Image is kind 1 with "%02X" in 2 bytes, so it takes 0x0000 to
// 0xFFFF. IsSynchronized is a 4-byte decimal with the int32 range.
constexpr VersionTable FXPI_versions[] = {{nullptr, FXPI}};
// "2000" holds a 4-character TextModule at 36, then Left through an editable byte at 51 and Style
// at 52, plus a read-only TextCount and TextIndex table. "2006" puts the integer TextIndex at 40
// and shifts Left through Style up by 4. That TextIndex is "%02X" in 4 bytes, so its range reads
// 0x00000000 to 0xFFFFFFFF (hexadecimal).
constexpr VersionTable FXTX_versions[] = {{"2000", FXTX_2000}, {"2006", FXTX_2006}};
// One layout for every version. TextHorAlignment and TextVerAlignment are read-only here (bytes 30
// and 31), while DTXT and ITXT let them be edited. Interline is a 1-byte decimal, -128 to 255.
constexpr VersionTable ICBT_versions[] = {{nullptr, ICBT}};
// One layout for every version. Image and CursorImage are kind 4 where MENU has kind 1 at the same
// offsets; FieldInput parses both kinds alike as integers. SpaceEvenly is "%04X" here but "%d" in
// MENU, so here it takes 0x0000 to 0xFFFF.
constexpr VersionTable IMEN_versions[] = {{nullptr, IMEN}};
// One layout for every version. TextColor, Font and Background are 4-byte "%d" rows at 20, 28 and
// 36, so they take the int32 range, whereas DTXT stores them in 2 bytes. HasBackground sits at 8,
// before BlinkingPeriod.
constexpr VersionTable ITXT_versions[] = {{nullptr, ITXT}};
// Both layouts match up to Style at 107. "2001" adds ScrollBehavior, one byte at 108, and moves
// the three column tables from 108, 112 and 116 to 112, 116 and 120. The ten "%04X" references
// each take 0x0000 to 0xFFFF.
constexpr VersionTable LIST_versions[] = {{"2000", LIST_2000}, {"2001", LIST_2001}};
// The three layouts differ in bytes 30 to 35. "2000" has read-only ChoiceCount and TextCount at 31
// and 32, an editable ScrollBehavior at 33 and TextWidth at 34. "2001" adds an editable
// UnitDependance at 30, drops ScrollBehavior and keeps TextWidth at 34. "2006" has ChoiceCount at
// 30, ScrollBehavior at 31 and TextWidth at 32, with no TextCount.
constexpr VersionTable MCTX_versions[] = {{"2000", MCTX_2000}, {"2001", MCTX_2001}, {"2006", MCTX_2006}};
// The layouts share everything up to TextAlignment at 44 and the tables at 48 and 52. "2000" has
// an editable UnitCode at 45 and read-only ItemCount and TextCount at 46 and 47. "2006" has only
// ItemCount, at 45.
constexpr VersionTable MENU_versions[] = {{"2000", MENU_2000}, {"2006", MENU_2006}};
// One layout for every version. A 4-character TextModule sits at 16. Unlike FBAR, 3rdValueCount
// and UnitDependance are editable, as 1-byte decimals from -128 to 255. PbStyle is 2-byte "%02X",
// which still gives 0x0000 to 0xFFFF. The eight table offsets from 40 to 68 are read-only.
constexpr VersionTable SEBR_versions[] = {{nullptr, SEBR}};
// One layout for every version, with three editable fields: Style, UnitDependance and a
// 4-character TextModule at 8. FieldInput refuses a module name longer than 4 characters or one
// holding a character above 0xFF.
constexpr VersionTable TXIN_versions[] = {{nullptr, TXIN}};
// One layout for every version. Level is 4 bytes with "%02X", so unlike the "%d" Level rows
// elsewhere it takes 0x00000000 to 0xFFFFFFFF, and Format pads it to 8 digits.
constexpr VersionTable VRPI_versions[] = {{nullptr, VRPI}};
// One layout for every version. Like VRPI, Level is a 4-byte hex field with 0x00000000 to
// 0xFFFFFFFF, and Font is "%02X" in 2 bytes with 0x0000 to 0xFFFF. The four counts at 39 to 42 and
// the four table offsets are read-only.
constexpr VersionTable VWTX_versions[] = {{nullptr, VWTX}};
// Used by the "_UNKNOWN" entry. Both rows are read-only, so no field of such a section can be
// changed, and their labels carry the UNSUPPORTED SECTION prefix into the field list.
constexpr VersionTable UNKNOWN_versions[] = {{nullptr, UNKNOWN}};

// Every section type the editor knows, in registration order with the
// fallback "_UNKNOWN" last: its code, its description, whether its elements
// show a hexadecimal dump, the view that shows it and its record layouts
// per version (the default first). Types shown by views of their own and
// not as field lists have no layout.
constexpr SectionTypeEntry kSectionTypes[] = {
    {"ACLK", "Analog clock parameters", true, SectionViewKind::Fields, ACLK_versions},
    {"BKGD", "Background parameters", true, SectionViewKind::Fields, BKGD_versions},
    {"BFNT", "Base font parameters", false, SectionViewKind::BaseFonts, BFNT_versions},
    {"CBTN", "Check button parameters", true, SectionViewKind::Fields, CBTN_versions},
    {"CRZO", "Crossroad parameters", true, SectionViewKind::Fields, CRZO_versions},
    {"DBTN", "Dynamic Button parameters", true, SectionViewKind::Fields, DBTN_versions},
    {"DCBT", "Dynamic Check Button parameters", true, SectionViewKind::Fields, DCBT_versions},
    {"DTXT", "Dynamic Text parameters", true, SectionViewKind::Fields, DTXT_versions},
    {"DYPI", "Dynamic Picture parameters", true, SectionViewKind::Fields, DYPI_versions},
    {"EDTB", "Edition Table parameters", true, SectionViewKind::Fields, EDTB_versions},
    {"EDTX", "Edited Text parameters", true, SectionViewKind::Fields, EDTX_versions},
    {"FBAR", "Fixed Bar parameters", true, SectionViewKind::Fields, FBAR_versions},
    {"FBTN", "Fixed Button parameters", true, SectionViewKind::Fields, FBTN_versions},
    {"FONT", "Font parameters", true, SectionViewKind::Fields, FONT_versions},
    {"FXPI", "Fixed Picture parameters", true, SectionViewKind::Fields, FXPI_versions},
    {"FXTX", "Fixed Text parameters", true, SectionViewKind::Fields, FXTX_versions},
    {"ICBT", "Indexed Check Button parameters", true, SectionViewKind::Fields, ICBT_versions},
    {"IMEN", "Indexed Menu parameters", true, SectionViewKind::Fields, IMEN_versions},
    {"ITXT", "Indexed Text parameters", true, SectionViewKind::Fields, ITXT_versions},
    {"LIST", "List parameters", true, SectionViewKind::Fields, LIST_versions},
    {"MCTX", "Multiple Choice Text parameters", true, SectionViewKind::Fields, MCTX_versions},
    {"MENU", "Menu parameters", true, SectionViewKind::Fields, MENU_versions},
    {"SEBR", "Selectable Bar parameters", true, SectionViewKind::Fields, SEBR_versions},
    {"TXIN", "Text Indexes parameters", true, SectionViewKind::Fields, TXIN_versions},
    {"VRPI", "Variable Picture parameters", true, SectionViewKind::Fields, VRPI_versions},
    {"VWTX", "View Text parameters", true, SectionViewKind::Fields, VWTX_versions},
    {"IMAG", "Images", false, SectionViewKind::Images, {}},
    {"RAWD", "Raw data", false, SectionViewKind::RawData, {}},
    {"TEXT", "Texts", false, SectionViewKind::Texts, {}},
    {"TXCO", "Text colours", false, SectionViewKind::TextColours, {}},
    {"TXUR", "Textures", false, SectionViewKind::Textures, {}},
    {"_UNKNOWN", "Not yet supported in this version", true, SectionViewKind::Fields, UNKNOWN_versions},
};
} // namespace

// The span covers the whole static registry in its listed order, including the five types with an
// empty layout list and "_UNKNOWN" last.
std::span<const SectionTypeEntry> FieldTables::All() {
    return kSectionTypes;
}

// A linear strcmp search over the codes, so code must be a non-null, NUL-terminated string. A
// single-layout type gives a one-entry span whose version is nullptr. IMAG, RAWD, TEXT, TXCO and
// TXUR give an empty span, just as an unknown code does.
std::span<const VersionTable> FieldTables::Versions(const char* code) {
    for (const SectionTypeEntry& type : kSectionTypes)
        if (std::strcmp(type.code, code) == 0)
            return type.versions;
    // No code matched. The result is empty, and no fallback to "_UNKNOWN" happens here; only the
    // exact code "_UNKNOWN" returns that layout.
    return {};
}
