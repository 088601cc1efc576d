#pragma once
#include "db/ContainerFormat.h"
#include "db/DbStore.h"
#include "texture/TxurHeader.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

// Databases made in code for the theme folder tests.
namespace ThemeFixtures {

struct SectionSpec {
    QByteArray name;
    QList<QByteArray> elements; // empty array: empty slot
};

inline QByteArray Container(const QList<SectionSpec>& specs, bool mapgfx = false,
                            const QByteArray& name = "TEST") {
    DbHeader header = DbHeader::Default();
    header.setName(name);
    QList<DbSection> sections;
    for (const SectionSpec& s : specs) {
        DbSection section;
        section.name = s.name;
        section.elements = s.elements;
        sections.append(section);
    }
    return ContainerFormat::Write(header, sections, mapgfx);
}

inline bool Load(DbStore& db, const QList<SectionSpec>& specs, bool mapgfx = false) {
    return db.LoadBytes(Container(specs, mapgfx), mapgfx) == 0;
}

// The container as the program writes it.
inline QByteArray Written(const DbStore& db) {
    QList<DbSection> sections;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        DbSection section;
        section.name = db.GetSectionStoredName(s);
        for (int e = 0; e < db.GetElementCount(s); ++e)
            section.elements.append(db.GetElement(s, e));
        sections.append(section);
    }
    return ContainerFormat::Write(db.GetHeader(), sections, db.IsMapgfx());
}

inline QByteArray Noise(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A well-formed texture of any type with noise for data (every byte
// pattern is valid data for every type).
inline QByteArray Texture(uint32_t type, int w, int h, quint32 seed = 1) {
    TxurHeader header;
    header.type = type;
    header.width = uint16_t(w);
    header.height = uint16_t(h);
    header.pixelFormat = type == TextureBmp8_3   ? PixelFormatRgb
                         : type == TextureBmp8_4 ? PixelFormatRgba
                                                 : PixelFormatBgra;
    header.compressed = type == TextureBmp32 ? 0 : 1;
    header.dataSize = uint32_t(TextureTypes::DataSize(type, w, h));
    return header.ToBytes() + Noise(int(header.dataSize), seed);
}

// A raw data archive of one entry named `name` holding `data`.
inline QByteArray Archive(const QByteArray& name, const QByteArray& data) {
    QByteArray e(16 + 60, '\0');
    e[15] = 1; // count
    e.replace(16, qMin<qsizetype>(name.size(), 48), name.left(48));
    const uint32_t offset = 16 + 60 - 12;
    for (int i = 0; i < 4; ++i) {
        e[16 + 48 + i] = char(offset >> (24 - 8 * i));
        e[16 + 52 + i] = char(uint32_t(data.size()) >> (24 - 8 * i));
    }
    return e + data;
}

} // namespace ThemeFixtures
