#pragma once

// Where a defined character's glyph lies in its base font's texture: the
// rectangle of `width` x HeightCharacter texels whose top-left texel is (x, y).
struct CharInfo {
    int width = 0;
    int x = 0;
    int y = 0;
};
