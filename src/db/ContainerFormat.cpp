#include "db/ContainerFormat.h"
#include "db/ByteSink.h"
#include "db/ByteSource.h"
#include "db/DbStatus.h"
#include "db/MemorySource.h"

namespace {

uint32_t readU32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

bool writeU32(ByteSink& out, uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return out.write(b, 4);
}

class Reader {
public:
    Reader(ByteSource& in, bool mapgfx) : m_in(in), m_mapgfx(mapgfx) {}

    int read(ContainerFormat::Content& out) {
        char header[DbHeader::Size];
        if (!m_in.read(header, DbHeader::Size))
            return failure();
        out.header = DbHeader::FromBytes(header);
        if (!out.header.hasMagic())
            return DbBadMagic;
        const quint64 end = quint64(out.header.total()) * 4;
        while (quint64(m_in.position()) < end) {
            DbSection section;
            if (int status = readSection(section); status != DbOk)
                return status;
            out.sections.append(std::move(section));
        }
        return DbOk;
    }

private:
    // A read that came up short: damaged packed data reports its own status.
    int failure() const { return m_in.error() ? m_in.error() : DbTooShort; }

    int readSection(DbSection& section) {
        char head[16];
        if (!m_in.read(head, 16))
            return failure();
        section.name = QByteArray(head, 8);
        section.size = quint64(readU32(head + 8)) * 4;
        const uint32_t count = readU32(head + 12);
        if (count == 0)
            return DbOk;
        QList<qint64> lengths;
        if (int status = readTable(count, lengths); status != DbOk)
            return status;
        if (int status = readData(lengths, section); status != DbOk)
            return status;
        const qint64 pos = m_in.position();
        m_in.skip(pos % 4 ? 4 - pos % 4 : (m_mapgfx ? 4 : 0));  // short padding is no error
        return DbOk;
    }

    // The table is read in blocks, so a damaged count cannot make us reserve
    // more than the data that is really there.
    int readTable(uint32_t count, QList<qint64>& lengths) {
        const qint64 entries = qint64(count) + 1;
        QByteArray table;
        if (!m_in.readBytes(table, entries * 4))
            return failure();
        lengths.fill(0, count);
        qint64 lastSlot = -1;
        uint32_t lastEntry = 0;
        for (qint64 i = 0; i < entries; ++i) {
            const uint32_t entry = readU32(table.constData() + 4 * i);
            if (entry == ContainerFormat::EmptySlot)
                continue;
            if (lastSlot >= 0) {
                const uint32_t diff = entry - lastEntry;  // only differences count, modulo 2^32
                lengths[lastSlot] = m_mapgfx ? qint64(diff) * 4 : qint64(diff);
            }
            lastSlot = i < count ? i : -1;
            lastEntry = entry;
        }
        // An end entry of 0xFFFFFFFF leaves the last element without a length:
        // the table is damaged, and guessing would lose or invent data.
        return lastSlot >= 0 ? DbTooShort : DbOk;
    }

    int readData(const QList<qint64>& lengths, DbSection& section) {
        section.elements.resize(lengths.size());
        for (qsizetype i = 0; i < lengths.size(); ++i)
            if (lengths[i] != 0 && !m_in.readBytes(section.elements[i], lengths[i]))
                return failure();
        return DbOk;
    }

    ByteSource& m_in;
    bool m_mapgfx;
};

// MAPGFX offsets count words, so every element occupies whole words there;
// a stray length is zero-padded in the file rather than shifting every
// following offset off by its remainder.
qint64 storedLength(qint64 size, bool mapgfx) { return mapgfx ? (size + 3) / 4 * 4 : size; }
qint64 storedLength(const DbElement& e, bool mapgfx) { return storedLength(e.size(), mapgfx); }

QList<qint64> elementLengths(const DbSection& section) {
    QList<qint64> lengths;
    lengths.reserve(section.elements.size());
    for (const DbElement& e : section.elements)
        lengths.append(e.size());
    return lengths;
}

// Section words of every section plus the header, when all fit.
std::optional<QList<uint32_t>> layoutWords(const QList<DbSection>& sections, bool mapgfx, quint64& total) {
    QList<uint32_t> words;
    total = 6;
    for (const DbSection& s : sections) {
        const auto w = ContainerFormat::SectionWords(elementLengths(s), mapgfx);
        if (!w)
            return std::nullopt;
        words.append(*w);
        total += *w;
    }
    if (total > 0xFFFFFFFFu)
        return std::nullopt;
    return words;
}

bool writeTable(ByteSink& out, const DbSection& section, bool mapgfx) {
    QByteArray table;
    table.reserve(4 * (section.count() + 1));
    quint64 d = 0;
    auto append = [&table](uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        table.append(b, 4);
    };
    for (const DbElement& e : section.elements) {
        append(e.isEmpty() ? ContainerFormat::EmptySlot : uint32_t(mapgfx ? d / 4 : d));
        d += storedLength(e, mapgfx);
    }
    append(uint32_t(mapgfx ? d / 4 : d));
    return out.write(table);
}

bool writeSection(ByteSink& out, const DbSection& section, uint32_t words, bool mapgfx) {
    static const char zeros[4] = {};
    bool ok = out.write(section.name.leftJustified(8, '\0', true)) && writeU32(out, words) &&
              writeU32(out, uint32_t(section.count()));
    if (!ok || section.count() == 0)
        return ok;
    ok = writeTable(out, section, mapgfx);
    for (const DbElement& e : section.elements)
        ok = ok && out.write(e) && out.write(zeros, storedLength(e, mapgfx) - e.size());
    const qint64 p = out.position();
    return ok && out.write(zeros, p % 4 ? 4 - p % 4 : (mapgfx ? 4 : 0));
}

}  // namespace

int ContainerFormat::Read(ByteSource& in, bool mapgfx, Content& out) {
    Content content;
    Reader reader(in, mapgfx);
    const int status = reader.read(content);
    if (status == DbOk)
        out = std::move(content);
    return status;
}

int ContainerFormat::Read(const QByteArray& file, bool mapgfx, Content& out) {
    MemorySource source(file);
    return Read(source, mapgfx, out);
}

std::optional<uint32_t> ContainerFormat::SectionWords(const QList<qint64>& lengths, bool mapgfx) {
    constexpr quint64 FieldMax = 0xFFFFFFFFu;
    quint64 bytes = 16;
    if (!lengths.isEmpty()) {
        quint64 data = 0;
        for (qint64 length : lengths) {
            data += quint64(storedLength(length, mapgfx));
            // The end offset follows the last element, so it must fit as well.
            if ((mapgfx ? data / 4 : data) > FieldMax)
                return std::nullopt;
        }
        bytes += 4 * quint64(lengths.size()) + 4 + data;
    }
    quint64 words = (bytes + 3) / 4;
    if (mapgfx && !lengths.isEmpty())
        words += 1;
    if (words > FieldMax)
        return std::nullopt;
    return uint32_t(words);
}

bool ContainerFormat::Fits(const QList<DbSection>& sections, bool mapgfx) {
    quint64 total = 0;
    return layoutWords(sections, mapgfx, total).has_value();
}

bool ContainerFormat::Write(const DbHeader& header, const QList<DbSection>& sections, bool mapgfx, ByteSink& out,
                            QList<quint64>& sizes) {
    quint64 total = 0;
    const auto layout = layoutWords(sections, mapgfx, total);
    sizes.clear();
    if (!layout)
        return false;
    const QList<uint32_t>& words = *layout;
    DbHeader h = header;
    h.setTotal(uint32_t(total));
    bool ok = out.write(reinterpret_cast<const char*>(h.bytes.data()), DbHeader::Size);
    for (qsizetype i = 0; ok && i < sections.size(); ++i) {
        ok = writeSection(out, sections[i], words[i], mapgfx);
        sizes.append(quint64(words[i]) * 4);
    }
    return ok && out.flush();
}

QByteArray ContainerFormat::Write(const DbHeader& header, QList<DbSection>& sections, bool mapgfx) {
    MemorySink sink;
    QList<quint64> sizes;
    if (!Write(header, sections, mapgfx, sink, sizes))
        return {};
    for (qsizetype i = 0; i < sections.size(); ++i)
        sections[i].size = sizes[i];
    return sink.bytes;
}

QString ContainerFormat::LastPathComponent(const QString& path) {
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool ContainerFormat::IsMapgfxPath(const QString& path) {
    return LastPathComponent(path).startsWith(QLatin1String("MAPGFX"), Qt::CaseInsensitive);
}
