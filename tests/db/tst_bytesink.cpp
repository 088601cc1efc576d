#include "TestRegistry.h"
#include "db/AtomicFile.h"
#include "db/ByteSink.h"
#include "db/ByteTap.h"
#include "db/DbStatus.h"
#include "db/FileSink.h"
#include "db/TapSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_bytesink {

// One write of a sequence: copied (`write`) or taken in place.
struct Op {
    bool inPlace;
    qint64 size;
};
using Ops = std::vector<Op>;

} // namespace tst_bytesink

Q_DECLARE_METATYPE(tst_bytesink::Ops)

namespace tst_bytesink {

Ops repeat(const Ops& pattern, int times) {
    Ops ops;
    for (int i = 0; i < times; ++i)
        ops.insert(ops.end(), pattern.begin(), pattern.end());
    return ops;
}

// Keeps every batch it is handed, to check their shape and their order.
class RecordingSink : public MemorySink {
  public:
    std::vector<size_t> batchPieces;
    qint64 failAfter = -1; // bytes stored before every further store fails

  protected:
    bool storePieces(const std::vector<BytePiece>& pieces) override {
        batchPieces.push_back(pieces.size());
        for (const BytePiece& p : pieces) {
            if (failAfter >= 0 && bytes.size() + p.size > failAfter)
                return false;
            bytes.append(p.data, p.size);
        }
        return true;
    }
};

class AppendingTap : public ByteTap {
  public:
    QByteArray seen;
    void observe(const char* data, qint64 n) override { seen.append(data, n); }
};

// Runs the sequence against `sink`: every byte numbered by its place in the
// output, each in-place buffer kept until the end, each copied one scribbled
// over at once (a sink that kept a pointer to it would show the scribble).
QByteArray play(ByteSink& sink, const Ops& ops, bool* ok) {
    QByteArray expected;
    std::vector<QByteArray> kept;
    *ok = true;
    for (const Op& op : ops) {
        QByteArray bytes(op.size, Qt::Uninitialized);
        for (qint64 i = 0; i < op.size; ++i)
            bytes[i] = char((expected.size() + i) * 7 + (expected.size() + i) / 251);
        expected += bytes;
        if (op.inPlace) {
            kept.push_back(bytes);
            *ok = sink.writeInPlace(kept.back().constData(), op.size) && *ok;
        } else {
            *ok = sink.write(bytes.constData(), op.size) && *ok;
            bytes.fill('!');
        }
    }
    *ok = sink.flush() && *ok;
    return expected;
}

class TestByteSink : public QObject {
    Q_OBJECT
  private slots:
    void keepsEveryByteInOrder_data();
    void keepsEveryByteInOrder();
    void gathersIntoFilesAndTaps_data();
    void gathersIntoFilesAndTaps();
    void failureStaysFailure();
};

void TestByteSink::keepsEveryByteInOrder_data() {
    QTest::addColumn<Ops>("ops");
    QTest::newRow("small fields only") << repeat({{false, 7}}, 400000);
    QTest::newRow("elements between fields") << repeat({{false, 12}, {true, 5000}, {false, 2}}, 1500);
    QTest::newRow("too small to take in place") << repeat({{true, 100}, {false, 3}}, 20000);
    QTest::newRow("more pieces than one write takes") << repeat({{true, 600}, {false, 1}}, 3000);
    QTest::newRow("one piece larger than a batch")
        << Ops{{false, 5}, {true, 3 << 20}, {false, 5}, {true, 3 << 20}};
    QTest::newRow("large copies") << Ops{{false, 5}, {false, 3 << 20}, {true, 700}, {false, 70000}};
    QTest::newRow("empty writes") << Ops{{false, 0}, {true, 0}, {false, 3}, {true, 0}};
}

void TestByteSink::keepsEveryByteInOrder() {
    QFETCH(Ops, ops);
    RecordingSink sink;
    bool ok = false;
    const QByteArray expected = play(sink, ops, &ok);
    QVERIFY(ok);
    QCOMPARE(sink.position(), expected.size());
    QVERIFY(sink.bytes == expected);
    for (size_t pieces : sink.batchPieces)
        QVERIFY2(pieces >= 1 && pieces <= 1024, qPrintable(QString::number(pieces)));
}

void TestByteSink::gathersIntoFilesAndTaps_data() {
    keepsEveryByteInOrder_data();
}

// The same sequences through a tap into a real file: the gathered writes of
// the system, short writes resumed, the tap shown exactly what the file gets.
void TestByteSink::gathersIntoFilesAndTaps() {
    QFETCH(Ops, ops);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.vxg"));
    AtomicFile file(path);
    QVERIFY(file.open());
    FileSink fileSink(file);
    AppendingTap tap;
    TapSink sink(fileSink, &tap);
    bool ok = false;
    const QByteArray expected = play(sink, ops, &ok);
    QVERIFY(ok);
    QVERIFY(fileSink.flush());
    QVERIFY(file.commit());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == expected);
    QVERIFY(tap.seen == expected);
}

void TestByteSink::failureStaysFailure() {
    RecordingSink sink;
    sink.failAfter = 3000;
    bool ok = true;
    play(sink, repeat({{true, 1000}, {false, 10}}, 10), &ok);
    QVERIFY(!ok);
    QVERIFY(!sink.write("x", 1));
    QVERIFY(!sink.writeInPlace(QByteArray(4096, 'y').constData(), 4096));
    QVERIFY(!sink.flush());
    QVERIFY(sink.bytes.size() <= 3000);
}

} // namespace tst_bytesink

VXG_TEST_GUILESS_MAIN(tst_bytesink::TestByteSink)
#include "tst_bytesink.moc"
