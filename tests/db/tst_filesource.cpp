#include "TestRegistry.h"
#include "db/DbStatus.h"
#include "db/FileSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_filesource {

class TestFileSource : public QObject {
    Q_OBJECT
  private slots:
    void readsWholeFiles_data();
    void readsWholeFiles();
};

// Sizes on both sides of where a read is split among threads, read from the
// start and from a little way in (after Qt has buffered ahead of the
// position), so every part lands at its own place in the buffer.
void TestFileSource::readsWholeFiles_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("skipFirst");
    QTest::newRow("small, one read") << qint64(1 << 20) + 17 << 0;
    QTest::newRow("split in two") << (qint64(16) << 20) + 3 << 0;
    QTest::newRow("split, from a little way in") << (qint64(16) << 20) + 3 << 5;
    QTest::newRow("split as far as the cores go") << (qint64(40) << 20) + 4097 << 11;
}

void TestFileSource::readsWholeFiles() {
    QFETCH(qint64, size);
    QFETCH(int, skipFirst);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i ^ (i >> 8) ^ (i >> 16));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("data")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), size);
    file.close();

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.peek(3), bytes.left(3));
    FileSource source(file);
    QByteArray first(skipFirst, Qt::Uninitialized);
    QVERIFY(source.read(first.data(), skipFirst));
    QByteArray rest;
    QCOMPARE(source.readAll(rest, size), int(DbOk));
    QCOMPARE(rest.size(), size - skipFirst);
    QVERIFY(first + rest == bytes);
    QVERIFY(file.atEnd());
}

} // namespace tst_filesource

VXG_TEST_GUILESS_MAIN(tst_filesource::TestFileSource)
#include "tst_filesource.moc"
