/*
 * Converts the 40-byte texture header between element bytes and the TxurHeader fields, at fixed
 * byte offsets, through ByteBuffer. FromElement and ToBytes share one offset table, so a field
 * moved in one must move in the other. WriteTo splices ToBytes into an element.
 */
#include "texture/TxurHeader.h"

#include "db/ByteBuffer.h"

std::optional<TxurHeader> TxurHeader::FromElement(const QByteArray& element) {
    // Only the first 40 bytes are copied; a shorter element gives fewer bytes and fails the size
    // check.
    const ByteBuffer in(element.left(Size));
    if (in.size() < Size)
        return std::nullopt;
    TxurHeader h;
    h.reloc = in.u16(0);
    h.nreloc = in.u16(2);
    h.reserved4 = in.u32(4);
    h.type = in.u32(8);
    h.pixelFormat = in.u32(12);
    h.componentType = in.u32(16);
    h.reserved20 = in.u32(20);
    h.dataSize = in.u32(24);
    h.width = in.u16(28);
    h.height = in.u16(30);
    h.compressed = in.u8(32);
    for (int i = 0; i < 3; ++i)
        h.padding[i] = in.u8(33 + i);
    h.dataOffset = in.u32(36);
    return h;
}

QByteArray TxurHeader::ToBytes() const {
    ByteBuffer out(QByteArray(Size, '\0'));
    out.setU16(0, reloc);
    out.setU16(2, nreloc);
    out.setU32(4, reserved4);
    out.setU32(8, type);
    out.setU32(12, pixelFormat);
    out.setU32(16, componentType);
    out.setU32(20, reserved20);
    out.setU32(24, dataSize);
    out.setU16(28, width);
    out.setU16(30, height);
    out.setU8(32, compressed);
    for (int i = 0; i < 3; ++i)
        out.setU8(33 + i, padding[i]);
    out.setU32(36, dataOffset);
    return out.bytes();
}

void TxurHeader::WriteTo(QByteArray& element) const {
    if (element.size() < Size)
        element.resize(Size, '\0');
    element.replace(0, Size, ToBytes());
}
