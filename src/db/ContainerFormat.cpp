#include "db/ContainerFormat.h"
#include "db/ByteBuffer.h"
#include "db/DbStatus.h"

namespace {

uint32_t readU32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

void appendU32(QByteArray& out, uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

class Reader {
public:
    Reader(const QByteArray& file, bool mapgfx) : m_file(file), m_mapgfx(mapgfx) {}

    int read(ContainerFormat::Content& out) {
        if (m_file.size() < DbHeader::Size)
            return DbTooShort;
        out.header = DbHeader::FromBytes(m_file.constData());
        if (!out.header.hasMagic())
            return DbBadMagic;
        m_pos = DbHeader::Size;
        const quint64 end = quint64(out.header.total()) * 4;
        while (quint64(m_pos) < end) {
            DbSection section;
            if (int status = readSection(section); status != DbOk)
                return status;
            out.sections.append(std::move(section));
        }
        return DbOk;
    }

private:
    qint64 left() const { return m_file.size() - m_pos; }

    int readSection(DbSection& section) {
        if (left() < 16)
            return DbTooShort;
        const char* p = m_file.constData() + m_pos;
        section.name = QByteArray(p, 8);
        section.size = quint64(readU32(p + 8)) * 4;
        const uint32_t count = readU32(p + 12);
        m_pos += 16;
        if (count == 0)
            return DbOk;
        // The table must fit in the file before any slot is allocated, so a
        // hostile count cannot make us reserve gigabytes.
        if (quint64(count) + 1 > quint64(left()) / 4)
            return DbTooShort;
        QList<qint64> lengths;
        if (int status = readTable(count, lengths); status != DbOk)
            return status;
        return readData(lengths, section) == DbOk ? skipPadding() : DbTooShort;
    }

    int readTable(uint32_t count, QList<qint64>& lengths) {
        lengths.fill(0, count);
        const char* table = m_file.constData() + m_pos;
        qint64 lastSlot = -1;
        uint32_t lastEntry = 0;
        for (uint32_t i = 0; i <= count; ++i) {
            const uint32_t entry = readU32(table + 4 * qint64(i));
            if (entry == ContainerFormat::EmptySlot)
                continue;
            if (lastSlot >= 0) {
                const uint32_t diff = entry - lastEntry;  // differences only, modulo 2^32
                lengths[lastSlot] = m_mapgfx ? qint64(diff) * 4 : qint64(diff);
            }
            if (i < count) {
                lastSlot = i;
                lastEntry = entry;
            } else {
                lastSlot = -1;
            }
        }
        m_pos += 4 * (qint64(count) + 1);
        // An end entry of 0xFFFFFFFF leaves the last element without a length:
        // the table is damaged, and guessing would lose or invent data.
        return lastSlot >= 0 ? DbTooShort : DbOk;
    }

    int readData(const QList<qint64>& lengths, DbSection& section) {
        section.elements.resize(lengths.size());
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            if (lengths[i] == 0)
                continue;
            if (lengths[i] > left())
                return DbTooShort;
            section.elements[i] = m_file.mid(m_pos, lengths[i]);
            m_pos += lengths[i];
        }
        return DbOk;
    }

    int skipPadding() {
        qint64 pad = m_pos % 4 ? 4 - m_pos % 4 : (m_mapgfx ? 4 : 0);
        m_pos += qMin(pad, left());
        return DbOk;
    }

    const QByteArray& m_file;
    bool m_mapgfx;
    qint64 m_pos = 0;
};

// MAPGFX offsets count words, so every element occupies whole words there;
// a stray length is zero-padded in the file rather than shifting every
// following offset off by its remainder.
qint64 storedLength(const DbElement& e, bool mapgfx) {
    return mapgfx ? (e.size() + 3) / 4 * 4 : e.size();
}

uint32_t sectionWords(const DbSection& section, bool mapgfx) {
    quint64 bytes = 16;
    if (section.count() > 0) {
        bytes += 4 * quint64(section.count()) + 4;
        for (const DbElement& e : section.elements)
            bytes += storedLength(e, mapgfx);
    }
    quint64 words = (bytes + 3) / 4;
    if (mapgfx && section.count() > 0)
        words += 1;
    return uint32_t(words);
}

void writeSection(QByteArray& out, const DbSection& section, uint32_t words, bool mapgfx) {
    out.append(section.name.leftJustified(8, '\0', true));
    appendU32(out, words);
    appendU32(out, uint32_t(section.count()));
    if (section.count() == 0)
        return;
    quint64 d = 0;
    for (const DbElement& e : section.elements) {
        appendU32(out, e.isEmpty() ? ContainerFormat::EmptySlot : uint32_t(mapgfx ? d / 4 : d));
        d += storedLength(e, mapgfx);
    }
    appendU32(out, uint32_t(mapgfx ? d / 4 : d));
    for (const DbElement& e : section.elements) {
        out.append(e);
        out.append(QByteArray(storedLength(e, mapgfx) - e.size(), '\0'));
    }
    const qint64 p = out.size();
    const qint64 pad = p % 4 ? 4 - p % 4 : (mapgfx ? 4 : 0);
    out.append(QByteArray(pad, '\0'));
}

}  // namespace

int ContainerFormat::Read(const QByteArray& file, bool mapgfx, Content& out) {
    Content content;
    Reader reader(file, mapgfx);
    const int status = reader.read(content);
    if (status == DbOk)
        out = std::move(content);
    return status;
}

QByteArray ContainerFormat::Write(const DbHeader& header, QList<DbSection>& sections, bool mapgfx) {
    QList<uint32_t> words;
    quint64 total = 6;
    for (const DbSection& s : sections) {
        words.append(sectionWords(s, mapgfx));
        total += words.last();
    }
    QByteArray out;
    out.reserve(qsizetype(total * 4));
    DbHeader h = header;
    h.setTotal(uint32_t(total));
    out.append(reinterpret_cast<const char*>(h.bytes.data()), DbHeader::Size);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        writeSection(out, sections[i], words[i], mapgfx);
        sections[i].size = quint64(words[i]) * 4;
    }
    return out;
}

QString ContainerFormat::LastPathComponent(const QString& path) {
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool ContainerFormat::IsMapgfxPath(const QString& path) {
    return LastPathComponent(path).startsWith(QLatin1String("MAPGFX"), Qt::CaseInsensitive);
}
