/*
 * Maintains the ".inf" descriptor beside a data file. Its first eight characters are two
 * four-digit hex checksums: the first covers everything from the fifth character on, the second
 * covers the data file, and key lines such as "SIZE:" follow. Refreshed patches the text in
 * memory, WriteDescriptor reads the data file and any existing descriptor and writes the result
 * atomically, and UpdateDescriptor sets the size line. The lookup table is built on first use.
 */
#include "update/DescriptorFile.h"
#include "db/AtomicFile.h"
#include "db/DbStatus.h"

#include <QFile>
#include <array>

// Starting text for a new descriptor; Refreshed overwrites its first eight characters.
const QByteArray DescriptorFile::NewContent = "00000000\r\nVER:08.08.10.10.10\r\nTYPE:DATA\r\nCOMPRESSED:NO\r\n"
                                              "SIZE:0\r\nENTRY:NO\r\nSUBVER:\r\n";

namespace {

// Each entry takes its index in the high byte and runs it through eight shift-left steps, XOR-ing
// in CrcPolynomial whenever the top bit was set.
std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ DescriptorFile::CrcPolynomial : crc << 1);
        table[i] = crc;
    }
    return table;
}

const std::array<uint16_t, 256>& table() {
    // A function-local static, so the table is built once on the first call, and that
    // initialisation is thread-safe in C++11.
    static const std::array<uint16_t, 256> t = makeTable();
    return t;
}

uint16_t crcUpdate(uint16_t crc, const char* data, qint64 length) {
    const auto& t = table();
    for (qint64 i = 0; i < length; ++i)
        crc = uint16_t(t[crc >> 8] ^ t[uint8_t(data[i])] ^ (crc << 8));
    return crc;
}

// Lower-case hex padded to four digits: 0x1F becomes "001f".
QByteArray hex4(uint16_t v) { return QByteArray::number(v, 16).rightJustified(4, '0'); }

// Start of the first line that begins with `key`; lines start at 0 and after
// each break, where a CR or LF directly following a break belongs to it.
qsizetype findKeyLine(const QByteArray& text, const QByteArray& key) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A key matches only at a line start; near the end, mid returns fewer bytes, which never
        // equal the key.
        if (text.mid(pos, key.size()) == key)
            return pos;
        const qsizetype br = [&] {
            for (qsizetype i = pos; i < text.size(); ++i)
                if (text[i] == '\r' || text[i] == '\n')
                    return i;
            return text.size();
        }();
        // No further break means the last line has been checked, so the key is absent.
        if (br >= text.size())
            return -1;
        pos = br + 1;
        if (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    }
    return -1;
}

}  // namespace

uint16_t DescriptorFile::DescriptorCrc(const QByteArray& bytes) {
    return crcUpdate(CrcStart, bytes.constData(), bytes.size());
}

bool DescriptorFile::DescriptorCrcOfFile(const QString& path, uint16_t& crc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Returns false when the file cannot be opened or a read fails. The file is read in 1 MiB
    // chunks, so large files are never held whole.
    crc = CrcStart;
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty())
        crc = crcUpdate(crc, chunk.constData(), chunk.size());
    return file.error() == QFileDevice::NoError;
}

QByteArray DescriptorFile::Refreshed(QByteArray text, const uint16_t* dataCrc, const QByteArray& key,
                                     const QByteArray& value) {
    // The checksum fields are fixed at offsets 0..7; a descriptor too short to
    // hold them is not one the updater could read, so it starts afresh.
    if (text.size() < 8)
        text = NewContent;
    // A null dataCrc leaves the stored data checksum as it was.
    if (dataCrc)
        text.replace(4, 4, hex4(*dataCrc));
    if (!key.isEmpty()) {
        const qsizetype start = findKeyLine(text, key);
        // Only an existing key line is rewritten, from the key up to its line break, and an absent
        // key leaves the text unchanged. For "SIZE:" and 1024, "SIZE:0" becomes "SIZE:1024".
        if (start >= 0) {
            qsizetype end = start;
            while (end < text.size() && text[end] != '\r' && text[end] != '\n')
                ++end;
            text.replace(start, end - start, key + value);
        }
    }
    // The header checksum is worked out last, after every other edit, over the text from offset 4,
    // so it covers the new data checksum.
    text.replace(0, 4, hex4(DescriptorCrc(text.mid(4))));
    return text;
}

bool DescriptorFile::WriteDescriptor(const QString& dataPath, const QByteArray& key, const QByteArray& value) {
    uint16_t dataCrc = 0;
    const bool haveData = !dataPath.isEmpty();
    // When the data file cannot be read, no descriptor is written.
    if (haveData && !DescriptorCrcOfFile(dataPath, dataCrc))
        return false;
    const QString path = dataPath + QStringLiteral(".inf");
    QByteArray text = NewContent;
    QFile existing(path);
    if (existing.exists()) {
        // An existing descriptor that cannot be opened makes the call fail instead of being
        // replaced by the fresh template.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        text = existing.readAll();
        existing.close();
    }
    return AtomicFile::Write(path, Refreshed(text, haveData ? &dataCrc : nullptr, key, value)) == DbOk;
}

bool DescriptorFile::UpdateDescriptor(const QString& dataPath) {
    QFile file(dataPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size comes from the file on disk, and WriteDescriptor then reads the same file again for
    // its checksum.
    const qint64 size = file.size();
    file.close();
    return WriteDescriptor(dataPath, "SIZE:", QByteArray::number(size));
}
