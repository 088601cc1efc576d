#pragma once
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"

#include <QList>
#include <QPair>

// Small databases made in code for the catalogue's tests.
namespace CatalogFixture {

using Sections = QList<QPair<QByteArray, QList<QByteArray>>>;

inline QByteArray Container(const Sections& content) {
    QList<DbSection> sections;
    for (const auto& [name, elements] : content) {
        DbSection s;
        s.name = name.leftJustified(8, '\0', true);
        s.elements = elements;
        sections.append(s);
    }
    return ContainerFormat::Write(DbHeader::Default(), sections, false);
}

inline bool Load(GraphicDB& db, const Sections& content) {
    return db.LoadBytes(Container(content), false) == 0;
}

// An element of `size` bytes counting 0, 1, 2, ... so every offset is recognisable.
inline QByteArray Counting(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i);
    return b;
}

// `size` zero bytes with `bytes` written at `offset`.
inline QByteArray With(int size, int offset, const QByteArray& bytes) {
    QByteArray b(size, '\0');
    b.replace(offset, bytes.size(), bytes);
    return b;
}

} // namespace CatalogFixture
