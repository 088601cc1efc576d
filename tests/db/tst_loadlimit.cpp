#include "TestRegistry.h"
#include "TestSupport.h"
#include "db/ByteSink.h"
#include "db/Bzip2Block.h"
#include "db/Bzip2Splicer.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/GraphicDB.h"

#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_loadlimit {

namespace {

QByteArray be32(uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// Header and section header of a file whose one section claims `count` slots.
QByteArray head(uint32_t count, uint32_t totalWords) {
    QByteArray h("GDBF2000");
    h += QByteArray(8, '\0') + QByteArray("\0\1\1\x09", 4) + be32(totalWords);
    return h + "TXUR2000" + be32(4) + be32(count);
}

Bzip2Block block(const QByteArray& data) {
    Bzip2Block b;
    if (!Bzip2Block::Compress(data.constData(), data.size(), b))
        qFatal("cannot pack a block");
    return b;
}

// A few kilobytes of bzip2 that unpack to a database whose section claims
// 2^31 slots, with the whole 8 GiB offset table really there (every slot
// empty): one block of 0xFF bytes, packed once and repeated.
QByteArray claimsTwoToTheThirtyOneSlots() {
    constexpr qint64 PerBlock = qint64(255) * 179996; // runs of 255: one full block
    constexpr qint64 TableBytes = qint64(4) << 31;
    const qint64 repeats = TableBytes / PerBlock;
    MemorySink out;
    Bzip2Splicer splicer(out);
    splicer.add(block(head(0x80000000u, 0xFFFFFFFFu)));
    const Bzip2Block full = block(QByteArray(PerBlock, char(0xFF)));
    for (qint64 i = 0; i < repeats; ++i)
        splicer.add(full);
    splicer.add(block(QByteArray(TableBytes - repeats * PerBlock, char(0xFF)) + be32(0)));
    splicer.finish();
    return out.bytes;
}

} // namespace

class TestLoadLimit : public QObject {
    Q_OBJECT
  private slots:
    void hugeSlotClaimInSmallBzip2StopsAtTheLimit();
    void slotTableCountsAgainstTheLimit();
    void slotClaimBeyondThePlainFileIsTooShort();
    void databaseWithinTheLimitLoads();
};

void TestLoadLimit::hugeSlotClaimInSmallBzip2StopsAtTheLimit() {
    const QByteArray packed = claimsTwoToTheThirtyOneSlots();
    QVERIFY2(packed.size() < 16 * 1024, qPrintable(QString::number(packed.size())));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.vxg.bz2"));
    QVERIFY(TestSupport::WriteFile(path, packed));
    GraphicDB db;
    db.SetLoadLimit(qint64(64) << 20);
    bool compressed = false;
    QCOMPARE(DatabaseFile::Load(db, path, compressed), int(DbOutOfMemory));
    QCOMPARE(db.GetSectionCount(), 0);
}

void TestLoadLimit::slotTableCountsAgainstTheLimit() {
    // 2^20 empty slots: a 4 MiB table, but far more once every slot is held.
    constexpr uint32_t Count = 1u << 20;
    QByteArray file = head(Count, 6 + 4 + Count + 1);
    file += QByteArray(qint64(Count) * 4, char(0xFF)) + be32(0);
    GraphicDB db;
    db.SetLoadLimit(qint64(16) << 20);
    QCOMPARE(db.LoadBytes(file, false), int(DbOutOfMemory));
    QCOMPARE(db.GetSectionCount(), 0);
    db.SetLoadLimit(qint64(256) << 20);
    QCOMPARE(db.LoadBytes(file, false), int(DbOk));
    QCOMPARE(db.GetElementCount(0), int(Count));
}

void TestLoadLimit::slotClaimBeyondThePlainFileIsTooShort() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.vxg"));
    QVERIFY(TestSupport::WriteFile(path, head(0x80000000u, 0xFFFFFFFFu) + QByteArray(4096, char(0xFF))));
    GraphicDB db;
    QCOMPARE(db.Load(path), int(DbTooShort));
    QCOMPARE(db.GetSectionCount(), 0);
}

void TestLoadLimit::databaseWithinTheLimitLoads() {
    const QByteArray file = head(1, 6 + 4 + 2 + 2) + be32(0) + be32(8) + "ABCDEFGH";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.vxg"));
    QVERIFY(TestSupport::WriteFile(path, file));
    GraphicDB db;
    db.SetLoadLimit(file.size() + 64);
    QCOMPARE(db.Load(path), int(DbOk));
    QCOMPARE(db.GetElement(0, 0), QByteArray("ABCDEFGH"));
    db.SetLoadLimit(file.size() - 1);
    QCOMPARE(db.Load(path), int(DbOutOfMemory));
}

} // namespace tst_loadlimit

VXG_TEST_GUILESS_MAIN(tst_loadlimit::TestLoadLimit)
#include "tst_loadlimit.moc"
