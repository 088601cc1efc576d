#pragma once
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "text/TextRecord.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// Small databases built in code for the text, colour and raw data tests.
namespace TextFixtures {

using Section = QPair<QByteArray, QList<QByteArray>>;

inline bool MakeDatabase(GraphicDB& db, const QList<Section>& sections) {
    QList<DbSection> list;
    for (const Section& s : sections) {
        DbSection section;
        section.name = s.first;
        section.elements = s.second;
        list.append(section);
    }
    const QByteArray bytes = ContainerFormat::Write(DbHeader::Default(), list, false);
    return db.LoadBytes(bytes, false) == 0;
}

// A text record holding exactly these code units: no line-break mapping,
// so a "|" past the first unit stays a "|".
inline QByteArray StoredTextRecord(const QString& units) {
    QByteArray out(TextRecord::RecordSize(units.size()), '\0');
    for (qsizetype i = 0; i < units.size(); ++i) {
        out[4 + 2 * i] = char(units[i].unicode() >> 8);
        out[5 + 2 * i] = char(units[i].unicode() & 0xFF);
    }
    return out;
}

// Little-endian UTF-16 bytes of a text, as the exchange file holds them.
inline QByteArray Utf16Le(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// A raw data element: header, entry table, then the given data stretches
// one after another. `names` and `data` pair up.
inline QByteArray RawElement(const QList<QByteArray>& names, const QList<QByteArray>& data) {
    const int count = int(names.size());
    QByteArray out(16 + 60 * count, '\0');
    auto put32 = [&out](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = char(v >> (24 - 8 * i));
    };
    put32(12, quint32(count));
    for (int k = 0; k < count; ++k) {
        const int entry = 16 + 60 * k;
        out.replace(entry, qMin<qsizetype>(names[k].size(), 48), names[k].left(48));
        put32(entry + 48, quint32(out.size() - 12));
        put32(entry + 52, quint32(data[k].size()));
        out.append(data[k]);
    }
    while (out.size() % 4)
        out.append('\0');
    return out;
}

inline void Put32(QByteArray& bytes, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (24 - 8 * i));
}

} // namespace TextFixtures
