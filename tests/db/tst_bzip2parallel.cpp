#include "TestSupport.h"
#include "db/Bzip2.h"
#include "db/Bzip2Block.h"
#include "db/Bzip2BlockCut.h"
#include "db/Bzip2Memory.h"
#include "db/Bzip2Sink.h"
#include "db/Bzip2Splicer.h"
#include "db/DbStatus.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <bzlib.h>
#include <cstring>
#include <limits>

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

}  // namespace

class TestBzip2Parallel : public QObject {
    Q_OBJECT
private slots:
    void sameStreamAsSingleThreaded_data();
    void sameStreamAsSingleThreaded();
    void bzipProgramAcceptsIt();
    void damagedBlockIsRefused();
    void workingMemoryIsReusedAndBounded();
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

QTEST_GUILESS_MAIN(TestBzip2Parallel)
#include "tst_bzip2parallel.moc"
