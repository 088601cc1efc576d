#include "db/ContainerFormat.h"
#include "db/ByteSink.h"
#include "db/ByteSource.h"
#include "db/DbStatus.h"

#include <functional>

namespace {

uint32_t readU32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

bool writeU32(ByteSink& out, uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return out.write(b, 4);
}

// Parses a whole file held in memory. Elements become views into that one
// buffer; every length is checked against what is left before it is used,
// and what the load holds (the file and its slot table) stays within `limit`.
// With `fetch`, the buffer starts unfilled and the reader asks for each run
// of bytes it is about to read (the header, section headers, slot tables),
// in file order: element bytes are then never read.
class Reader {
  public:
    using Fetch = std::function<bool(qint64 offset, qint64 length)>;

    Reader(const QByteArray& file, bool mapgfx, qint64 limit, Fetch fetch = {})
        : m_file(file), m_mapgfx(mapgfx), m_limit(limit), m_held(file.size()), m_fetch(std::move(fetch)) {}

    int read(ContainerFormat::Content& out) {
        if (m_held > m_limit)
            return DbOutOfMemory;
        if (!has(DbHeader::Size) || !fetch(DbHeader::Size))
            return DbTooShort;
        out.header = DbHeader::FromBytes(m_file.constData());
        if (!out.header.hasMagic())
            return DbBadMagic;
        m_pos = DbHeader::Size;
        const quint64 end = quint64(out.header.total()) * 4;
        while (quint64(m_pos) < end) {
            DbSection section;
            if (int status = readSection(section, out.unkept); status != DbOk)
                return status;
            out.sections.append(std::move(section));
        }
        return DbOk;
    }

  private:
    bool has(qint64 n) const { return n >= 0 && n <= m_file.size() - m_pos; }
    // The `n` bytes at the position are in the buffer (checked with has() first).
    bool fetch(qint64 n) const { return !m_fetch || m_fetch(m_pos, n); }
    const char* at() const { return m_file.constData() + m_pos; }

    int readSection(DbSection& section, QStringList& unkept) {
        if (!has(16) || !fetch(16))
            return DbTooShort;
        const qint64 start = m_pos;
        section.name = QByteArray(at(), 8);
        section.size = quint64(readU32(at() + 8)) * 4;
        const uint32_t count = readU32(at() + 12);
        m_pos += 16;
        if (count > 0) {
            if (int status = readSlots(count, section, unkept); status != DbOk)
                return status;
            const qint64 pad =
                qMin<qint64>(m_pos % 4 ? 4 - m_pos % 4 : (m_mapgfx ? 4 : 0), m_file.size() - m_pos);
            // Short padding is no error. Padding is fetched with what follows it.
            if (pad > 0 && fetch(pad) && QByteArray(at(), pad).count('\0') != pad)
                unkept.append(
                    QStringLiteral("section %1: padding bytes that are not zero").arg(shown(section)));
            m_pos += pad;
        }
        if (section.size != quint64(m_pos - start))
            unkept.append(QStringLiteral("section %1: its size field says %2 bytes, it takes %3")
                              .arg(shown(section))
                              .arg(section.size)
                              .arg(m_pos - start));
        return DbOk;
    }

    // A section's name for a message: its printable letters, other bytes as "?".
    static QString shown(const DbSection& section) {
        QString name;
        for (const char c : section.name)
            if (c != '\0')
                name += c >= 0x20 && c < 0x7F ? QChar(QLatin1Char(c)) : QChar(u'?');
        return name;
    }

    // The table must really be in the file before any slot exists, so a
    // damaged count cannot make us hold more than the file's own size (and
    // the slots count against the limit too).
    int readSlots(uint32_t count, DbSection& section, QStringList& unkept) {
        const qint64 entries = qint64(count) + 1;
        if (!has(entries * 4))
            return DbTooShort;
        if (!fetch(entries * 4))
            return DbTooShort;
        m_held += qint64(count) * qint64(sizeof(DbElement));
        if (m_held > m_limit)
            return DbOutOfMemory;
        const char* table = at();
        m_pos += entries * 4;
        section.elements.resize(count);
        section.storage = m_file;
        qint64 data = m_pos;
        qint64 lastSlot = -1;
        uint32_t lastEntry = 0;
        bool started = false;
        int zeroLength = 0; // slots with an offset but no bytes: written as empty slots
        for (qint64 i = 0; i < entries; ++i) {
            const uint32_t entry = readU32(table + 4 * i);
            if (entry == ContainerFormat::EmptySlot)
                continue;
            if (!started && entry != 0)
                unkept.append(QStringLiteral("section %1: its offsets start at %2, not 0")
                                  .arg(shown(section))
                                  .arg(entry));
            started = true;
            if (lastSlot >= 0) {
                const uint32_t diff = entry - lastEntry; // only differences count, modulo 2^32
                const qint64 length = m_mapgfx ? qint64(diff) * 4 : qint64(diff);
                if (length > m_file.size() - data)
                    return DbTooShort;
                section.elements[lastSlot] = QByteArray::fromRawData(m_file.constData() + data, length);
                data += length;
                zeroLength += length == 0;
            }
            lastSlot = i < count ? i : -1;
            lastEntry = entry;
        }
        if (zeroLength)
            unkept.append(
                QStringLiteral("section %1: %2 slot(s) of no bytes with an offset of their own, written as "
                               "empty slots")
                    .arg(shown(section))
                    .arg(zeroLength));
        m_pos = data;
        // An end entry of 0xFFFFFFFF leaves the last element without a length:
        // the table is damaged, and guessing would lose or invent data.
        return lastSlot >= 0 ? DbTooShort : DbOk;
    }

    const QByteArray& m_file;
    bool m_mapgfx;
    qint64 m_limit;
    qint64 m_held;
    Fetch m_fetch;
    qint64 m_pos = 0;
};

// MAPGFX offsets count words, so every element occupies whole words there;
// a stray length is zero-padded in the file rather than shifting every
// following offset off by its remainder.
qint64 storedLength(qint64 size, bool mapgfx) {
    return mapgfx ? (size + 3) / 4 * 4 : size;
}
qint64 storedLength(const DbElement& e, bool mapgfx) {
    return storedLength(e.size(), mapgfx);
}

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
    // The elements stay as they are until the writer's last flush.
    for (const DbElement& e : section.elements)
        ok = ok && out.writeInPlace(e.constData(), e.size()) &&
             out.write(zeros, storedLength(e, mapgfx) - e.size());
    const qint64 p = out.position();
    return ok && out.write(zeros, p % 4 ? 4 - p % 4 : (mapgfx ? 4 : 0));
}

} // namespace

int ContainerFormat::Read(ByteSource& in, bool mapgfx, Content& out, qint64 limit) {
    QByteArray file;
    if (const int status = in.readAll(file, limit); status != DbOk)
        return status;
    return Read(file, mapgfx, out, limit);
}

int ContainerFormat::Read(const QByteArray& file, bool mapgfx, Content& out, qint64 limit) {
    Content content;
    Reader reader(file, mapgfx, limit);
    const int status = reader.read(content);
    if (status == DbOk)
        out = std::move(content);
    return status;
}

int ContainerFormat::ReadLayout(ByteSource& in, bool mapgfx, Content& out, qint64 limit) {
    const qint64 size = in.remaining();
    Content content;
    int status = DbOk;
    if (size < 0) {
        // A stream that cannot tell its size (bzip2) is read whole.
        status = Read(in, mapgfx, content, limit);
    } else {
        if (size > limit)
            return DbOutOfMemory;
        // Address space only: the pages of this buffer that no table lies in
        // are never touched, so they are never given memory.
        QByteArray file(size, Qt::Uninitialized);
        // Taken once: the sections come to share the buffer as they are
        // read, and asking for data() then would copy all of it each time.
        char* const bytes = file.data();
        const qint64 start = in.position();
        Reader reader(file, mapgfx, limit, [&](qint64 offset, qint64 length) {
            const qint64 gap = offset - (in.position() - start);
            return gap >= 0 && in.skip(gap) == gap && in.read(bytes + offset, length);
        });
        status = reader.read(content);
        if (status == DbTooShort && in.error())
            status = in.error();
    }
    if (status != DbOk)
        return status;
    for (DbSection& section : content.sections) {
        section.elements = QList<DbElement>(section.elements.size());
        section.storage = QByteArray();
    }
    out = std::move(content);
    return DbOk;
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

bool ContainerFormat::Write(const DbHeader& header, const QList<DbSection>& sections, bool mapgfx,
                            ByteSink& out, QList<quint64>& sizes) {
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

bool ContainerFormat::AsWritten(Content& content, bool mapgfx) {
    quint64 total = 0;
    const auto layout = layoutWords(content.sections, mapgfx, total);
    if (!layout)
        return false;
    content.header.setTotal(uint32_t(total));
    for (qsizetype i = 0; i < content.sections.size(); ++i) {
        DbSection& section = content.sections[i];
        section.name = section.name.leftJustified(8, '\0', true);
        section.size = quint64((*layout)[i]) * 4;
        if (mapgfx)
            for (DbElement& e : section.elements)
                if (const qint64 pad = storedLength(e, mapgfx) - e.size(); pad > 0)
                    e.append(QByteArray(pad, '\0'));
    }
    return true;
}

QString ContainerFormat::LastPathComponent(const QString& path) {
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool ContainerFormat::IsMapgfxPath(const QString& path) {
    return LastPathComponent(path).startsWith(QLatin1String("MAPGFX"), Qt::CaseInsensitive);
}
