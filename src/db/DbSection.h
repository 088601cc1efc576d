#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>

// An element slot: its bytes, exactly as stored. An empty array is an empty slot.
// A loaded element is a view (QByteArray::fromRawData) into the one buffer the
// file was read into, which its section keeps alive: loading costs no
// allocation per element. An element set later owns its bytes.
using DbElement = QByteArray;

struct DbSection {
    QByteArray name;  // 8 characters as in the file (type code + version)
    quint64 size = 0; // length in bytes as last read or written
    QList<DbElement> elements;
    QByteArray storage = {}; // the loaded file the elements' views point into, if any

    int count() const { return int(elements.size()); }
};

// What GetSectionInfo reports: name, size in bytes, slot count.
struct DbSectionInfo {
    QByteArray name;
    quint64 size = 0;
    int count = 0;
};
