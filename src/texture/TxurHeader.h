#pragma once
#include "texture/TextureTypes.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The 40-byte header at the start of every texture element, in host order.
// Element bytes keep the file's big-endian order; this struct is the only
// place the numbers are read or written, always through bounds-checked
// accessors on a copy.
struct TxurHeader {
    static constexpr int Size = 40;
    static constexpr uint16_t DefaultReloc = 36;

    uint16_t reloc = DefaultReloc;
    uint16_t nreloc = 1;
    uint32_t reserved4 = 0;
    uint32_t type = TextureBmp32;
    uint32_t pixelFormat = PixelFormatBgra;
    uint32_t componentType = 0x1401; // GL_UNSIGNED_BYTE
    uint32_t reserved20 = 0;
    uint32_t dataSize = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t compressed = 0;
    std::array<uint8_t, 3> padding{};
    uint32_t dataOffset = Size;

    // Nothing when the element is too short to hold a header.
    static std::optional<TxurHeader> FromElement(const QByteArray& element);
    // The header in file order.
    QByteArray ToBytes() const;
    // Overwrites the first 40 bytes of `element` (grown to 40 when shorter).
    void WriteTo(QByteArray& element) const;

    QString typeName() const { return TextureTypes::Name(type); }
};

// Display name of a texture's type, as lists show it.
inline QString TextureTypeName(const TxurHeader& header) {
    return header.typeName();
}
