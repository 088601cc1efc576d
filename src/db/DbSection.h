#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>

// An element slot: its bytes, exactly as stored. An empty array is an empty slot.
using DbElement = QByteArray;

struct DbSection {
    QByteArray name;        // 8 characters as in the file (type code + version)
    quint64 size = 0;       // length in bytes as last read or written
    QList<DbElement> elements;

    int count() const { return int(elements.size()); }
};

// What GetSectionInfo reports: name, size in bytes, slot count.
struct DbSectionInfo {
    QByteArray name;
    quint64 size = 0;
    int count = 0;
};
