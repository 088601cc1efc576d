#include "descriptor/DescriptorFile.h"
#include "db/AtomicFile.h"
#include "db/RegularFile.h"
#include "db/DbStatus.h"
#include "db/FileError.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <utility>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define DESCRIPTOR_CRC_CLMUL 1
#endif

const QByteArray DescriptorFile::NewContent =
    "00000000\r\nVER:08.08.10.10.10\r\nTYPE:DATA\r\nCOMPRESSED:NO\r\n"
    "SIZE:0\r\nENTRY:NO\r\nSUBVER:\r\n";

namespace {

// T[0] is the byte-at-a-time table; T[k][b] is the checksum contribution of
// byte b followed by k zero bytes, which lets sixteen bytes be folded at once
// (the checksum is linear over XOR, so the result is the same): the saved
// file's checksum then costs a fraction of writing it.
constexpr int Slices = 16;
using Tables = std::array<std::array<uint16_t, 256>, Slices>;

Tables makeTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ DescriptorFile::CrcPolynomial : crc << 1);
        t[0][i] = crc;
    }
    for (int k = 1; k < Slices; ++k)
        for (int i = 0; i < 256; ++i)
            t[k][i] = uint16_t(t[0][t[k - 1][i] >> 8] ^ (t[k - 1][i] << 8));
    return t;
}

const Tables& tables() {
    static const Tables t = makeTables();
    return t;
}

uint16_t tableCrc(uint16_t crc, const uint8_t* p, qint64 length) {
    const Tables& t = tables();
    qint64 i = 0;
    for (; i + Slices <= length; i += Slices) {
        const uint8_t* q = p + i;
        uint16_t folded = uint16_t(t[15][uint8_t((crc >> 8) ^ q[0])] ^ t[14][uint8_t(crc ^ q[1])]);
        for (int k = 2; k < Slices; ++k)
            folded ^= t[Slices - 1 - k][q[k]];
        crc = folded;
    }
    for (; i < length; ++i)
        crc = uint16_t(t[0][crc >> 8] ^ t[0][p[i]] ^ (crc << 8));
    return crc;
}

#ifdef DESCRIPTOR_CRC_CLMUL
// x^n mod the generator: what a bit n places ahead of the checksum adds to it.
constexpr uint64_t xPowMod(int n) {
    uint32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x10000u | DescriptorFile::CrcPolynomial;
    }
    return r;
}

// Carry-less multiplication folds 16-byte blocks forward by `bits`: the high
// half moves bits+64 places, the low half bits places, each replaced by its
// remainder, so the sum stays congruent to the message and fits 128 bits.
#define CRC_CLMUL __attribute__((target("pclmul,ssse3")))
CRC_CLMUL inline __m128i foldForward(__m128i block, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x11),
                         _mm_clmulepi64_si128(block, constants, 0x00));
}

// The pair for a distance, worked out by the compiler, not on every call.
template <int Bits> CRC_CLMUL inline __m128i foldConstants() {
    constexpr uint64_t high = xPowMod(Bits + 64), low = xPowMod(Bits);
    return _mm_set_epi64x(int64_t(high), int64_t(low));
}

// The checksum is MSB-first, so the first byte is the block's top byte.
CRC_CLMUL inline __m128i loadBlock(const uint8_t* p) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// Eight running blocks 128 bytes apart, each fold independent of the
// others, then one; the last 128 bits and the tail go through the table,
// which also does the final reduction. Needs at least 128 bytes.
template <int... Lane>
CRC_CLMUL inline __m128i foldLanes(const __m128i* acc, std::integer_sequence<int, Lane...>) {
    constexpr int Last = sizeof...(Lane);
    return (acc[Last] ^ ... ^ foldForward(acc[Lane], foldConstants<(Last - Lane) * 128>()));
}

constexpr int Lanes = 8;

// The running blocks folded into one, the rest of the data folded in 16
// bytes at a time, the last 128 bits and the tail through the table.
CRC_CLMUL uint16_t finishFolds(const __m128i* blocks, const uint8_t* p, qint64 length) {
    __m128i one = foldLanes(blocks, std::make_integer_sequence<int, Lanes - 1>());
    const __m128i by128 = foldConstants<128>();
    for (; length >= 16; p += 16, length -= 16)
        one = _mm_xor_si128(foldForward(one, by128), loadBlock(p));
    uint8_t last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), loadBlock(reinterpret_cast<const uint8_t*>(&one)));
    return tableCrc(tableCrc(0, last, 16), p, length);
}

CRC_CLMUL uint16_t foldingCrc(uint16_t crc, const uint8_t* p, qint64 length) {
    __m128i acc[Lanes];
    for (int k = 0; k < Lanes; ++k)
        acc[k] = loadBlock(p + 16 * k);
    // The running value enters as the message's first two bytes flipped.
    acc[0] = _mm_xor_si128(acc[0], _mm_set_epi64x(int64_t(uint64_t(crc) << 48), 0));
    p += 16 * Lanes;
    length -= 16 * Lanes;
    const __m128i byLanes = foldConstants<128 * Lanes>();
    for (; length >= 16 * Lanes; p += 16 * Lanes, length -= 16 * Lanes)
        for (int k = 0; k < Lanes; ++k)
            acc[k] = _mm_xor_si128(foldForward(acc[k], byLanes), loadBlock(p + 16 * k));
    return finishFolds(acc, p, length);
}

// The same folds two blocks at a time, in 256-bit registers, where the
// processor has the wide carry-less multiply: each register holds two of the
// eight running blocks.
#define CRC_WIDE_CLMUL __attribute__((target("vpclmulqdq,avx2,pclmul,ssse3")))
CRC_WIDE_CLMUL inline __m256i loadTwoBlocks(const uint8_t* p) {
    const __m256i reverse =
        _mm256_broadcastsi128_si256(_mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), reverse);
}

CRC_WIDE_CLMUL uint16_t wideFoldingCrc(uint16_t crc, const uint8_t* p, qint64 length) {
    __m256i acc[Lanes / 2];
    for (int k = 0; k < Lanes / 2; ++k)
        acc[k] = loadTwoBlocks(p + 32 * k);
    acc[0] = _mm256_xor_si256(acc[0], _mm256_set_epi64x(0, 0, int64_t(uint64_t(crc) << 48), 0));
    p += 16 * Lanes;
    length -= 16 * Lanes;
    const __m256i byLanes = _mm256_broadcastsi128_si256(foldConstants<128 * Lanes>());
    for (; length >= 16 * Lanes; p += 16 * Lanes, length -= 16 * Lanes)
        for (int k = 0; k < Lanes / 2; ++k)
            acc[k] = _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(acc[k], byLanes, 0x11),
                                                       _mm256_clmulepi64_epi128(acc[k], byLanes, 0x00)),
                                      loadTwoBlocks(p + 32 * k));
    __m128i blocks[Lanes];
    for (int k = 0; k < Lanes / 2; ++k) {
        blocks[2 * k] = _mm256_castsi256_si128(acc[k]);
        blocks[2 * k + 1] = _mm256_extracti128_si256(acc[k], 1);
    }
    return finishFolds(blocks, p, length);
}
#endif

// Start of the first line that begins with `key`; lines start at 0 and after
// each break, where a CR or LF directly following a break belongs to it.
qsizetype findKeyLine(const QByteArray& text, const QByteArray& key) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text.mid(pos, key.size()) == key)
            return pos;
        const qsizetype br = [&] {
            for (qsizetype i = pos; i < text.size(); ++i)
                if (text[i] == '\r' || text[i] == '\n')
                    return i;
            return text.size();
        }();
        if (br >= text.size())
            return -1;
        pos = br + 1;
        if (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    }
    return -1;
}

} // namespace

QList<DescriptorFile::CrcWay> DescriptorFile::CrcWays() {
    QList<CrcWay> ways{CrcWay::Table};
#ifdef DESCRIPTOR_CRC_CLMUL
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3")) {
        ways.append(CrcWay::Folding);
        if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2"))
            ways.append(CrcWay::WideFolding);
    }
#endif
    return ways;
}

uint16_t DescriptorFile::CrcUpdate(uint16_t crc, const char* data, qint64 length) {
    static const CrcWay best = CrcWays().constLast();
    return CrcUpdate(best, crc, data, length);
}

uint16_t DescriptorFile::CrcUpdate(CrcWay way, uint16_t crc, const char* data, qint64 length) {
    const auto* p = reinterpret_cast<const uint8_t*>(data);
#ifdef DESCRIPTOR_CRC_CLMUL
    // Below this the table is as quick as setting up the folds.
    if (length >= 256) {
        if (way == CrcWay::WideFolding)
            return wideFoldingCrc(crc, p, length);
        if (way == CrcWay::Folding)
            return foldingCrc(crc, p, length);
    }
#else
    Q_UNUSED(way);
#endif
    return tableCrc(crc, p, length);
}

uint16_t DescriptorFile::DescriptorCrc(const QByteArray& bytes) {
    return CrcUpdate(CrcStart, bytes.constData(), bytes.size());
}

bool DescriptorFile::DescriptorCrcOfFile(const QString& path, uint16_t& crc) {
    QFile file(path);
    if (!RegularFile::Open(file))
        return false;
    crc = CrcStart;
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty())
        crc = CrcUpdate(crc, chunk.constData(), chunk.size());
    return file.error() == QFileDevice::NoError;
}

QByteArray DescriptorFile::Refreshed(QByteArray text, const uint16_t* dataCrc, const QByteArray& key,
                                     const QByteArray& value) {
    // The checksum fields are fixed at offsets 0..7; a descriptor too short to
    // hold them is not one the updater could read, so it starts afresh.
    if (text.size() < 8)
        text = NewContent;
    if (dataCrc)
        text.replace(4, 4, CrcText(*dataCrc));
    if (!key.isEmpty()) {
        const qsizetype start = findKeyLine(text, key);
        if (start >= 0) {
            qsizetype end = start;
            while (end < text.size() && text[end] != '\r' && text[end] != '\n')
                ++end;
            text.replace(start, end - start, key + value);
        }
    }
    text.replace(0, 4, CrcText(DescriptorCrc(text.mid(4))));
    return text;
}

QByteArray DescriptorFile::KeyValue(const QByteArray& descriptor, const QByteArray& key) {
    const qsizetype start = findKeyLine(descriptor, key);
    if (start < 0)
        return {};
    qsizetype end = start + key.size();
    while (end < descriptor.size() && descriptor[end] != '\r' && descriptor[end] != '\n')
        ++end;
    const QByteArray value = descriptor.mid(start + key.size(), end - start - key.size());
    return value.isNull() ? QByteArray("") : value;
}

bool DescriptorFile::WriteDescriptor(const QString& dataPath, const QByteArray& key,
                                     const QByteArray& value) {
    uint16_t dataCrc = 0;
    const bool haveData = !dataPath.isEmpty();
    if (haveData && !DescriptorCrcOfFile(dataPath, dataCrc))
        return false;
    return writeDescriptor(dataPath, haveData ? &dataCrc : nullptr, key, value);
}

bool DescriptorFile::writeDescriptor(const QString& dataPath, const uint16_t* dataCrc, const QByteArray& key,
                                     const QByteArray& value, QString* cause) {
    const QString path = dataPath + QStringLiteral(".inf");
    QByteArray text = NewContent;
    // A descriptor is a few lines; anything near this size is not one.
    constexpr qint64 MostRead = 1 << 20;
    if (QFileInfo::exists(path) && !RegularFile::ReadAll(path, text, cause, MostRead))
        return false;
    FileError error;
    if (AtomicFile::Write(path, Refreshed(text, dataCrc, key, value), &error) == DbOk)
        return true;
    if (cause)
        *cause = error.cause;
    return false;
}

bool DescriptorFile::UpdateDescriptor(const QString& dataPath, qint64 size, uint16_t dataCrc,
                                      QString* cause) {
    return writeDescriptor(dataPath, &dataCrc, "SIZE:", QByteArray::number(size), cause);
}

bool DescriptorFile::UpdateDescriptor(const QString& dataPath) {
    QFile file(dataPath);
    if (!RegularFile::Open(file))
        return false;
    const qint64 size = file.size();
    file.close();
    return WriteDescriptor(dataPath, "SIZE:", QByteArray::number(size));
}

QByteArray DescriptorFile::CrcText(uint16_t crc) {
    return QByteArray::number(crc, 16).rightJustified(4, '0');
}
