/*
 * Reads and writes the header's fields in place in its 24 bytes: 0–7 the magic, 8–15 the name, 16
 * reserved, 17–19 day, month and year after 2000, and 20–23 a big-endian total.
 */
#include "db/DbHeader.h"
#include <cstring>

DbHeader DbHeader::Default() {
    DbHeader h;
    std::memcpy(h.bytes.data(), Magic, 8);
    h.bytes[16] = 0;
    h.bytes[17] = 1;
    h.bytes[18] = 1;
    h.bytes[19] = 9;
    return h;
}

DbHeader DbHeader::FromBytes(const char* data) {
    DbHeader h;
    std::memcpy(h.bytes.data(), data, Size);
    return h;
}

bool DbHeader::hasMagic() const {
    return std::memcmp(bytes.data(), Magic, 8) == 0;
}

QByteArray DbHeader::name() const {
    const char* p = reinterpret_cast<const char*>(bytes.data()) + 8;
    // Bounded at 8, so a name filling all eight bytes with no zero byte is still read safely.
    return QByteArray(p, int(qstrnlen(p, 8)));
}

void DbHeader::setName(const QByteArray& name) {
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = i < name.size() ? uint8_t(name[i]) : 0;
}

void DbHeader::setDate(int day, int month, int year) {
    bytes[17] = uint8_t(day);
    bytes[18] = uint8_t(month);
    // Only the low byte is kept: 2009 is stored as 9, and 2300 wraps to 44.
    bytes[19] = uint8_t((year - 2000) & 0xFF);
}

uint32_t DbHeader::total() const {
    // Big-endian: bytes 00 00 01 02 give 258.
    return uint32_t(bytes[20]) << 24 | uint32_t(bytes[21]) << 16 | uint32_t(bytes[22]) << 8 | bytes[23];
}

void DbHeader::setTotal(uint32_t words) {
    for (int i = 0; i < 4; ++i)
        bytes[20 + i] = uint8_t(words >> (24 - 8 * i));
}
