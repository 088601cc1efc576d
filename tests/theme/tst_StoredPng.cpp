// The PNG files of a theme folder's BGRA and palette textures: every reader
// must get back exactly the texture's pixels, alpha and palette included,
// whatever the row length (rows longer and shorter than a stored block's
// share of zlib's buffers), and sizes out of range give no file at all.
#include "TestRegistry.h"
#include "theme/StoredPng.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_StoredPng {

namespace {

QImage Read(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Straight BGRA bytes with every alpha from clear to opaque.
QByteArray Bgra(int w, int h, quint32 seed) {
    QRandomGenerator rng(seed);
    QByteArray bytes(qsizetype(w) * h * 4, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    bytes[3] = char(0);
    bytes[bytes.size() - 1] = char(255);
    return bytes;
}

} // namespace

class TestStoredPng : public QObject {
    Q_OBJECT
  private slots:
    void bgraReadsBackExactly_data();
    void bgraReadsBackExactly();
    void paletteReadsBackExactly_data();
    void paletteReadsBackExactly();
    void storedWithoutFilters();
    void outOfRangeGivesNothing();
};

void TestStoredPng::bgraReadsBackExactly_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("one pixel") << 1 << 1;
    QTest::newRow("odd, short rows") << 3 << 5;
    QTest::newRow("rows longer than a stored block's buffer") << 700 << 3;
    QTest::newRow("more than one IDAT chunk") << 256 << 160;
    QTest::newRow("tall, one column") << 1 << 3000;
}

void TestStoredPng::bgraReadsBackExactly() {
    QFETCH(int, w);
    QFETCH(int, h);
    const QByteArray bgra = Bgra(w, h, quint32(w * 7919 + h));
    const QByteArray png = StoredPng::FromBgra(w, h, reinterpret_cast<const uchar*>(bgra.constData()));
    QVERIFY(!png.isEmpty());
    const QImage image = Read(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uchar* p = reinterpret_cast<const uchar*>(bgra.constData()) + (qsizetype(y) * w + x) * 4;
            QCOMPARE(image.pixel(x, y), qRgba(p[2], p[1], p[0], p[3]));
        }
}

void TestStoredPng::paletteReadsBackExactly_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("seeThrough");
    QTest::newRow("256 opaque") << 256 << false;
    QTest::newRow("256 with alpha") << 256 << true;
    QTest::newRow("3 with alpha") << 3 << true;
}

void TestStoredPng::paletteReadsBackExactly() {
    QFETCH(int, entries);
    QFETCH(bool, seeThrough);
    QRandomGenerator rng(entries);
    QList<QRgb> palette;
    for (int i = 0; i < entries; ++i)
        palette.append(
            qRgba(rng.bounded(256), rng.bounded(256), rng.bounded(256), seeThrough ? rng.bounded(256) : 255));
    const int w = 613, h = 7;
    QByteArray indices(w * h, Qt::Uninitialized);
    for (char& c : indices)
        c = char(rng.bounded(entries));
    const QByteArray png =
        StoredPng::FromIndexed(w, h, palette, reinterpret_cast<const uchar*>(indices.constData()));
    QVERIFY(!png.isEmpty());
    const QImage image = Read(png);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.size(), QSize(w, h));
    QCOMPARE(image.colorTable().mid(0, entries), palette);
    for (int y = 0; y < h; ++y)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), w), indices.mid(y * w, w));
}

// Stored deflate and filter type 0 on every row: the IDAT stream is no
// shorter than the rows, and unpacked it is each row's bytes behind a 0.
void TestStoredPng::storedWithoutFilters() {
    const int w = 300, h = 30;
    const QByteArray bgra = Bgra(w, h, 5);
    const QByteArray png = StoredPng::FromBgra(w, h, reinterpret_cast<const uchar*>(bgra.constData()));
    QByteArray stream;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    const qsizetype raw = qsizetype(w * 4 + 1) * h;
    QVERIFY(stream.size() >= raw);
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(raw), sized.data());
    const QByteArray rows = qUncompress(sized + stream);
    QCOMPARE(rows.size(), raw);
    for (int y = 0; y < h; ++y) {
        QByteArray row(1, '\0');
        for (int x = 0; x < w; ++x) {
            const char* p = bgra.constData() + (y * w + x) * 4;
            row += p[2];
            row += p[1];
            row += p[0];
            row += p[3];
        }
        QCOMPARE(rows.mid(y * (w * 4 + 1), w * 4 + 1), row);
    }
}

void TestStoredPng::outOfRangeGivesNothing() {
    const QByteArray bgra(16, '\x7f');
    const auto* p = reinterpret_cast<const uchar*>(bgra.constData());
    QVERIFY(StoredPng::FromBgra(0, 2, p).isEmpty());
    QVERIFY(StoredPng::FromBgra(2, -1, p).isEmpty());
    QVERIFY(StoredPng::FromBgra(70000, 1, p).isEmpty());
    QVERIFY(StoredPng::FromBgra(2, 2, nullptr).isEmpty());
    QVERIFY(StoredPng::FromIndexed(2, 2, {}, p).isEmpty());
    QVERIFY(StoredPng::FromIndexed(2, 2, QList<QRgb>(257, 0xff000000), p).isEmpty());
}

} // namespace tst_StoredPng

VXG_TEST_GUILESS_MAIN(tst_StoredPng::TestStoredPng)
#include "tst_StoredPng.moc"
