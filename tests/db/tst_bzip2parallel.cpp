#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/Bzip2.h"
#include "db/Bzip2Bits.h"
#include "db/Bzip2Block.h"
#include "db/Bzip2BlockCut.h"
#include "db/Bzip2Memory.h"
#include "db/Bzip2ParallelSource.h"
#include "db/Bzip2Sink.h"
#include "db/Bzip2Source.h"
#include "db/Bzip2Splicer.h"
#include "db/DbStatus.h"
#include "db/MemorySource.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <bzlib.h>
#include <cstring>
#include <limits>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_bzip2parallel {

namespace {

constexpr qint64 Block = Bzip2BlockCut::BlockLimit;

// libbz2 fed the whole input and then told to finish, as the bzip2 program does.
QByteArray singleThreaded(const QByteArray& data) {
    bz_stream bz{};
    BZ2_bzCompressInit(&bz, 9, 0, 0);
    QByteArray out(int(data.size() + data.size() / 50 + 1000), Qt::Uninitialized);
    bz.next_in = const_cast<char*>(data.constData());
    bz.avail_in = unsigned(data.size());
    bz.next_out = out.data();
    bz.avail_out = unsigned(out.size());
    while (bz.avail_in > 0)
        BZ2_bzCompress(&bz, BZ_RUN);
    while (BZ2_bzCompress(&bz, BZ_FINISH) != BZ_STREAM_END) {
    }
    out.truncate(out.size() - bz.avail_out);
    BZ2_bzCompressEnd(&bz);
    return out;
}

QByteArray parallel(const QByteArray& data, int threads) {
    MemorySink packed;
    Bzip2Sink sink(packed, threads);
    // In uneven pieces, so cuts fall inside and across writes.
    for (qsizetype at = 0, step = 1; at < data.size(); at += step, step = step * 7 % 3000017 + 1)
        if (!sink.write(data.constData() + at, qMin<qsizetype>(step, data.size() - at)))
            return {};
    return sink.finish() ? packed.bytes : QByteArray();
}

QByteArray randomBytes(qint64 n, quint32 seed) {
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

// Runs of random bytes and lengths (1 to 600), so the run-length step both
// shrinks and grows the data and blocks end inside runs.
QByteArray runs(qint64 n, quint32 seed) {
    QRandomGenerator rng(seed);
    QByteArray b;
    b.reserve(n);
    while (b.size() < n)
        b.append(int(qMin<qint64>(1 + rng.bounded(600), n - b.size())), char(rng.bounded(4)));
    return b;
}

// Runs of exactly four: the step grows them by a quarter, its worst case.
QByteArray fours(qint64 n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char('A' + (i / 4) % 2);
    return b;
}

// What the bzip2 program makes of `data` at `level`.
QByteArray bzipProgram(const QByteArray& data, int level) {
    QProcess p;
    p.start(QStringLiteral("bzip2"), {QStringLiteral("-%1c").arg(level)});
    p.waitForStarted();
    p.write(data);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

// Bytes whose block's map of used byte values (16 bits for which groups of
// 16 values occur, then 16 bits per group) spells a block signature and
// then an end signature: every block made of them carries both by chance,
// 121 and 169 bits after its own signature.
QByteArray falseSignatures(qint64 n, quint32 seed) {
    const quint16 groups[16] = {0x3141, 0x5926, 0x5359, 0x1772, 0x4538, 0x5090, 0xFFFF, 0xFFFF,
                                0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    QByteArray values;
    for (int g = 0; g < 16; ++g)
        for (int v = 0; v < 16; ++v)
            if (groups[g] >> (15 - v) & 1)
                values.append(char(g * 16 + v));
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = values[rng.bounded(int(values.size()))];
    return b;
}

// A byte in the middle of block `k` (from 0) of the first stream of `packed`.
qsizetype insideBlock(const QByteArray& packed, size_t k) {
    std::vector<Bzip2Bits::Mark> marks;
    Bzip2Bits::FindMarks(packed.constData(), packed.size(), 0, packed.size(), marks);
    if (marks.size() < k + 2)
        return -1;
    return (marks[k].bit + marks[k + 1].bit) / 16;
}

struct Unpacked {
    int status = DbOk;
    QByteArray bytes;
    bool sequential = false;
};

Unpacked readWhole(ByteSource& source) {
    Unpacked u;
    u.status = source.readAll(u.bytes, Bzip2::MaxDecompressed);
    return u;
}

// libbz2 alone, stream after stream: the reference for every case.
Unpacked sequential(const QByteArray& packed) {
    MemorySource in(packed);
    Bzip2Source source(in);
    return readWhole(source);
}

Unpacked onThreads(const QByteArray& packed, int threads) {
    MemorySource in(packed);
    Bzip2ParallelSource source(in, threads, 0);
    Unpacked u = readWhole(source);
    u.sequential = source.handedOver();
    return u;
}

} // namespace

class TestBzip2Parallel : public QObject {
    Q_OBJECT
  private slots:
    void sameStreamAsSingleThreaded_data();
    void sameStreamAsSingleThreaded();
    void bzipProgramAcceptsIt();
    void damagedBlockIsRefused();
    void workingMemoryIsReusedAndBounded();
    void unpacksAsLibbz2Alone_data();
    void unpacksAsLibbz2Alone();
    void signaturesAreFoundAtAnyBit();
    void bitsMoveAsOneByOne();
};

void TestBzip2Parallel::sameStreamAsSingleThreaded_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("random, one block less one") << randomBytes(Block - 1, 1);
    QTest::newRow("random, exactly one block") << randomBytes(Block, 2);
    QTest::newRow("random, one block and one") << randomBytes(Block + 1, 3);
    QTest::newRow("random, two blocks and a bit") << randomBytes(2 * Block + 77, 4);
    QTest::newRow("runs across blocks") << runs(3 * Block, 5);
    QTest::newRow("runs of four") << fours(2 * Block + 5);
    QTest::newRow("one long run") << QByteArray(3 * Block, 'z');
    QTest::newRow("text") << QByteArray("VXG editor theme database ").repeated(200000);
}

void TestBzip2Parallel::sameStreamAsSingleThreaded() {
    QFETCH(QByteArray, data);
    const QByteArray expected = singleThreaded(data);
    for (int threads : {1, 3}) {
        const QByteArray packed = parallel(data, threads);
        QCOMPARE(packed.size(), expected.size());
        QVERIFY2(packed == expected, qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
    QByteArray unpacked;
    QCOMPARE(Bzip2::Decompress(expected, unpacked), int(DbOk));
    QVERIFY(unpacked == data);
}

void TestBzip2Parallel::bzipProgramAcceptsIt() {
    QTemporaryDir dir;
    const QByteArray data = randomBytes(Block, 9) + runs(2 * Block, 10) + fours(Block / 2);
    const QString path = dir.filePath(QStringLiteral("data.bz2"));
    QVERIFY(TestSupport::WriteFile(path, parallel(data, 3)));
    QProcess test;
    test.start(QStringLiteral("bzip2"), {QStringLiteral("-t"), path});
    QVERIFY(test.waitForFinished(60000));
    QCOMPARE(test.exitCode(), 0);
    QProcess unpack;
    unpack.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
    QVERIFY(unpack.waitForFinished(60000));
    QCOMPARE(unpack.exitCode(), 0);
    QVERIFY(unpack.readAllStandardOutput() == data);
}

void TestBzip2Parallel::damagedBlockIsRefused() {
    Bzip2Block block;
    QVERIFY(Bzip2Block::Compress("abc", 3, block));
    MemorySink out;
    Bzip2Splicer splicer(out);
    QVERIFY(splicer.add(block));
    QVERIFY(splicer.finish());
    QByteArray unpacked;
    QCOMPARE(Bzip2::Decompress(out.bytes, unpacked), int(DbOk));
    QCOMPARE(unpacked, QByteArray("abc"));
    // A flipped bit inside the block is caught by the block CRC on reading.
    QByteArray damaged = out.bytes;
    damaged[12] = char(damaged[12] ^ 0x10);
    QVERIFY(Bzip2::Decompress(damaged, unpacked) != DbOk);
}

// Blocks packed one after another get back the arrays the previous block
// freed (the stale bytes in them do not change the stream: see the tests
// above, which pack several blocks through one sink); a request that cannot
// be met gives null, which libbz2 reports as out of memory.
void TestBzip2Parallel::workingMemoryIsReusedAndBounded() {
    Bzip2Memory memory;
    void* first = Bzip2Memory::Allocate(&memory, 1000, 4);
    QVERIFY(first);
    std::memset(first, 0xAB, 4000);
    Bzip2Memory::Release(&memory, first);
    QCOMPARE(Bzip2Memory::Allocate(&memory, 4000, 1), first);
    void* other = Bzip2Memory::Allocate(&memory, 4000, 1);
    QVERIFY(other && other != first);
    Bzip2Memory::Release(&memory, first);
    Bzip2Memory::Release(&memory, other);
    Bzip2Memory::Release(&memory, nullptr);
    // Too big to have (or, with a 32-bit size, to even count): refused.
    QCOMPARE(Bzip2Memory::Allocate(&memory, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
             nullptr);
    QCOMPARE(Bzip2Memory::Allocate(&memory, -1, 4), nullptr);
}

void TestBzip2Parallel::unpacksAsLibbz2Alone_data() {
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<int>("status");
    // Whether libbz2 alone has to finish the work: where the data is not
    // what the blocks and CRCs say, and only there.
    QTest::addColumn<bool>("handedOver");
    const QByteArray mixed = randomBytes(Block, 21) + runs(2 * Block, 22) + fours(Block / 3);
    const QByteArray ours = parallel(mixed, 3);
    const QByteArray program9 = bzipProgram(mixed, 9);
    // Level 1: 100 kB blocks, many of them, and a level digit to carry over.
    const QByteArray program1 = bzipProgram(mixed.left(Block), 1);
    const QByteArray empty = parallel({}, 1);
    QVERIFY(!ours.isEmpty() && !program9.isEmpty() && !program1.isEmpty());
    const qsizetype middle = insideBlock(ours, 1);
    QVERIFY(middle > 0);

    QTest::newRow("ours, four blocks") << ours << int(DbOk) << false;
    QTest::newRow("bzip2 -9") << program9 << int(DbOk) << false;
    QTest::newRow("bzip2 -1, ten blocks") << program1 << int(DbOk) << false;
    QTest::newRow("empty stream") << empty << int(DbOk) << false;
    QTest::newRow("concatenated streams") << program1 + empty + ours + program1 << int(DbOk) << false;
    QTest::newRow("padding after the last stream") << ours + QByteArray(5000, '\0') << int(DbOk) << false;

    QByteArray damaged = ours;
    damaged[middle] = char(damaged[middle] ^ 0x20);
    QTest::newRow("one damaged byte in a middle block") << damaged << int(DbTooShort) << true;
    QByteArray crc = ours;
    crc[crc.size() - 2] = char(crc[crc.size() - 2] ^ 0x01);
    QTest::newRow("damaged stream CRC") << crc << int(DbTooShort) << true;
    QTest::newRow("truncated inside a block") << ours.left(middle) << int(DbTooShort) << true;
    QTest::newRow("truncated inside the end") << ours.chopped(3) << int(DbTooShort) << true;
    QTest::newRow("truncated second stream")
        << ours + program1.left(program1.size() / 2) << int(DbTooShort) << true;
    QByteArray level = program1;
    level[3] = '0';
    QTest::newRow("second stream of level 0") << ours + level << int(DbTooShort) << true;
    QTest::newRow("not bzip2") << randomBytes(300000, 23) << int(DbTooShort) << true;
    QTest::newRow("nothing") << QByteArray() << int(DbTooShort) << true;
    QTest::newRow("signatures closer than any block")
        << QByteArray("BZh9") + QByteArray::fromHex("314159265359").repeated(20000) << int(DbTooShort)
        << true;

    const QByteArray chance =
        parallel(runs(Block, 24) + falseSignatures(2 * Block, 25) + randomBytes(Block, 26), 3);
    std::vector<Bzip2Bits::Mark> marks;
    Bzip2Bits::FindMarks(chance.constData(), chance.size(), 0, chance.size(), marks);
    const auto at = [&](qint64 bit, bool end) {
        return std::any_of(marks.begin(), marks.end(),
                           [&](const auto& m) { return m.bit == bit && m.end == end; });
    };
    QVERIFY(std::any_of(marks.begin(), marks.end(), [&](const auto& m) {
        return !m.end && at(m.bit + 121, false) && at(m.bit + 169, true);
    }));
    QTest::newRow("signatures by chance inside blocks") << chance << int(DbOk) << false;
    QByteArray chanceDamaged = chance;
    const qsizetype chanceMiddle = insideBlock(chance, 2);
    QVERIFY(chanceMiddle > 0);
    chanceDamaged[chanceMiddle] = char(chanceDamaged[chanceMiddle] ^ 0x04);
    QTest::newRow("signatures by chance, damaged") << chanceDamaged << int(DbTooShort) << true;
}

// Every case unpacks on several threads to exactly what libbz2 alone makes
// of it, and fails with the same status where libbz2 fails.
void TestBzip2Parallel::unpacksAsLibbz2Alone() {
    QFETCH(QByteArray, packed);
    QFETCH(int, status);
    QFETCH(bool, handedOver);
    const Unpacked reference = sequential(packed);
    QCOMPARE(reference.status, status);
    for (int threads : {2, 3}) {
        const Unpacked got = onThreads(packed, threads);
        QCOMPARE(got.status, status);
        QCOMPARE(got.sequential, handedOver);
        if (status == DbOk)
            QVERIFY2(got.bytes == reference.bytes, qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
}

// Both signatures at each of the eight bit offsets, across the end of the
// searched range and not past the end of the bytes.
void TestBzip2Parallel::signaturesAreFoundAtAnyBit() {
    for (const bool end : {false, true})
        for (int shift = 0; shift < 8; ++shift) {
            const uint64_t magic = end ? Bzip2Bits::EndMagic : Bzip2Bits::BlockMagic;
            QByteArray bytes(20, '\0');
            const qint64 bit = 5 * 8 + shift;
            for (int i = 0; i < 48; ++i)
                if (magic >> (47 - i) & 1)
                    bytes[(bit + i) / 8] = char(bytes[(bit + i) / 8] | (0x80 >> ((bit + i) % 8)));
            std::vector<Bzip2Bits::Mark> marks;
            Bzip2Bits::FindMarks(bytes.constData(), bytes.size(), 0, bytes.size(), marks);
            QCOMPARE(marks.size(), size_t(1));
            QCOMPARE(marks[0].bit, bit);
            QCOMPARE(marks[0].end, end);
            QCOMPARE(Bzip2Bits::At(bytes.constData(), bit, 48), magic);
            QCOMPARE(
                Bzip2Bits::Extract(bytes.constData(), bit, bit + 48),
                bytes.mid(0, 0) +
                    QByteArray::fromHex(QByteArray::number(qulonglong(magic), 16).rightJustified(12, '0')));
            // Searching only up to the byte it starts in, or cut short, finds nothing.
            marks.clear();
            Bzip2Bits::FindMarks(bytes.constData(), bytes.size(), 0, 5, marks);
            Bzip2Bits::FindMarks(bytes.constData(), (bit + 47) / 8, 0, 20, marks);
            QCOMPARE(marks.size(), size_t(0));
        }
}

// Extract and Put against the bit-by-bit reading, at every shift and at
// lengths on both sides of the eight bytes taken at a time.
void TestBzip2Parallel::bitsMoveAsOneByOne() {
    QByteArray bytes(300, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 167 + (i >> 3) * 29);
    for (qint64 from = 0; from < 17; ++from)
        for (qint64 length : {1, 7, 8, 9, 63, 64, 65, 71, 72, 73, 500, 2000}) {
            const QByteArray out = Bzip2Bits::Extract(bytes.constData(), from, from + length);
            QCOMPARE(out.size(), (length + 7) / 8);
            for (qint64 i = 0; i < out.size() * 8; ++i)
                QVERIFY2(Bzip2Bits::At(out.constData(), i, 1) ==
                             (i < length ? Bzip2Bits::At(bytes.constData(), from + i, 1) : 0u),
                         qPrintable(QStringLiteral("from %1 length %2 bit %3").arg(from).arg(length).arg(i)));
        }
    for (qint64 at = 0; at < 17; ++at) {
        QByteArray zeros(16, '\0');
        Bzip2Bits::Put(zeros.data(), at, Bzip2Bits::EndMagic, 48);
        Bzip2Bits::Put(zeros.data(), at + 48, 0xDEADBEEF, 32);
        QCOMPARE(Bzip2Bits::At(zeros.constData(), at, 48), Bzip2Bits::EndMagic);
        QCOMPARE(Bzip2Bits::At(zeros.constData(), at + 48, 32), uint64_t(0xDEADBEEF));
        QCOMPARE(Bzip2Bits::At(zeros.constData(), 0, int(at)), uint64_t(0));
    }
}

} // namespace tst_bzip2parallel

VXG_TEST_GUILESS_MAIN(tst_bzip2parallel::TestBzip2Parallel)
#include "tst_bzip2parallel.moc"
