// Base font and FONT elements: the character table, every glyph, the strip
// picture made from them, and the blocks of a font table.
#include "../FuzzInput.h"
#include "font/BfntRecord.h"
#include "font/FontRecord.h"
#include "font/FontStrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray element = FuzzInput::Rest(data, size);
    if (FuzzInput::Selector(data, size) % 2) {
        const FontRecord font(element);
        font.isDamaged();
        FuzzInput::Expect(font.blocks().size() <= FontRecord::BlockSlots);
        return 0;
    }
    const BfntRecord font(element);
    FuzzInput::Expect(font.bytes() == element);
    for (int c : font.definedSlots())
        font.decodeGlyph(c, Qt::black);
    font.isDamaged();
    // Only fonts whose texture is small make a strip quickly enough to fuzz.
    if (qint64(font.textureWidth()) * font.textureHeight() <= 65536)
        FontStrip::FromBfnt(font);
    return 0;
}
