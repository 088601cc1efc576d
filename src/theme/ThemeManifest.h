#pragma once
#include "db/DbHeader.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// theme.json: the database header, the variant mark, and the sections in
// file order with their full names, slot counts, folders and the file that
// holds each non-empty slot (for a texture also its 40 header bytes, which
// the picture file does not carry).
struct ThemeManifest {
    static constexpr int Version = 1;
    // A slot count (of all sections together) no real database comes near;
    // a larger one in theme.json is refused before anything is allocated for it.
    static constexpr int MaxSlots = 1 << 22;

    struct Slot {
        QString file;
        QByteArray textureHeader; // empty unless the slot is a texture in a picture file
    };
    struct Section {
        QByteArray name; // 8 bytes
        QString folder;
        int count = 0;
        QMap<int, Slot> files; // by slot index
    };

    DbHeader header = DbHeader::Default();
    bool mapgfx = false;
    QList<Section> sections;

    QByteArray Write() const;
    // Nothing, with `error` naming the file and line, when theme.json is not
    // one we can use.
    static std::optional<ThemeManifest> Read(const QString& path, const QByteArray& text, QString& error);
};
