#include "support/PixelHelpers.h"
#include "gui/TXURDisplay.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

namespace {

const QRgb Paper = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Red = qRgb(255, 0, 0);

}  // namespace

class TestTXURDisplay : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("small picture unscaled and centred") << QSize(3, 3) << QRect(0, 0, 40, 40) << QRect(18, 18, 3, 3);
        QTest::newRow("wide picture shrunk") << QSize(400, 100) << QRect(0, 0, 102, 40) << QRect(1, 7, 100, 25);
        QTest::newRow("tall picture shrunk") << QSize(100, 400) << QRect(10, 20, 40, 40) << QRect(30 - 5, 21, 9, 38);
        QTest::newRow("cell offset") << QSize(2, 2) << QRect(100, 50, 10, 10) << QRect(104, 54, 2, 2);
        QTest::newRow("cell too narrow") << QSize(3, 3) << QRect(0, 0, 2, 40) << QRect();
        QTest::newRow("cell too low") << QSize(3, 3) << QRect(0, 0, 40, 2) << QRect();
        QTest::newRow("no picture") << QSize(0, 0) << QRect(0, 0, 40, 40) << QRect();
    }
    void geometry()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, cell);
        QFETCH(QRect, drawn);
        QCOMPARE(TXURDisplay::ThumbnailRect(picture, cell), drawn);
    }

    void paintsFrameAndPicture()
    {
        QImage canvas = Solid(40, 40, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        TXURDisplay::PaintThumbnail(painter, QRect(0, 0, 40, 40), Solid(3, 3, Red), QColor(Paper));
        painter.end();
        QCOMPARE(canvas.pixel(0, 0), Paper);
        QCOMPARE(canvas.pixel(17, 17), Grey);
        QCOMPARE(canvas.pixel(21, 19), Grey);
        QCOMPARE(canvas.pixel(18, 18), Red);
        QCOMPARE(canvas.pixel(20, 20), Red);
        QCOMPARE(canvas.pixel(22, 22), Paper);
    }

    void transparentPictureShowsPaper()
    {
        QImage canvas = Solid(10, 10, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        TXURDisplay::PaintThumbnail(painter, QRect(0, 0, 10, 10), Solid(4, 4, 0), QColor(Paper));
        painter.end();
        QCOMPARE(canvas.pixel(5, 5), Paper);
    }

    void delegatePaintsDecorationImage()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), Solid(3, 3, Red), Qt::DecorationRole);
        TXURDisplay display;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 40);
        option.palette.setColor(QPalette::Base, QColor(Paper));
        QImage canvas = Solid(40, 40, qRgb(0, 0, 0));
        QPainter painter(&canvas);
        display.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(canvas.pixel(19, 19), Red);
        QCOMPARE(canvas.pixel(17, 17), Grey);
        QCOMPARE(canvas.pixel(2, 2), Paper);
    }
};

QTEST_MAIN(TestTXURDisplay)
#include "tst_txurdisplay.moc"
