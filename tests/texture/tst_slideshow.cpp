#include "TestRegistry.h"
#include "texture/gui/SlideShowPlayer.h"

#include <QPushButton>
#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_slideshow {

// The image editor's Play button: every entry in turn at the image's time,
// again from the first with the loop flag, once without it (resting on the
// last entry).
class tst_SlideShow : public QObject {
    Q_OBJECT
  private slots:
    void playsEveryEntryInTurn_data();
    void playsEveryEntryInTurn();
    void stopGivesThePreviewBack();
    void singleEntryHasNothingToPlay();
};

void tst_SlideShow::playsEveryEntryInTurn_data() {
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QList<int>>("slides");
    QTest::newRow("once") << false << QList<int>({0, 1, 2});
    QTest::newRow("loop") << true << QList<int>({0, 1, 2, 0, 1});
}

void tst_SlideShow::playsEveryEntryInTurn() {
    QFETCH(bool, loop);
    QFETCH(QList<int>, slides);
    QPushButton button;
    QList<int> shown;
    int done = 0;
    SlideShowPlayer::Show show{[] { return 3; }, [] { return 20; }, [loop] { return loop; },
                               [&shown](int slide) { shown.append(slide); }, [&done] { ++done; }};
    SlideShowPlayer player(&button, show);
    QCOMPARE(button.text(), QStringLiteral("&Play"));
    button.click();
    QVERIFY(player.playing());
    QCOMPARE(button.text(), QStringLiteral("Stop"));
    QTRY_VERIFY(shown.size() >= slides.size());
    QCOMPARE(shown.mid(0, slides.size()), slides);
    if (!loop) {
        QTRY_VERIFY(!player.playing());
        QCOMPARE(done, 0); // the last entry stays shown
        QCOMPARE(player.slide(), 2);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(button.text(), QStringLiteral("&Play"));
    }
    player.stop();
}

void tst_SlideShow::stopGivesThePreviewBack() {
    QPushButton button;
    int done = 0;
    SlideShowPlayer::Show show{[] { return 2; }, [] { return 60000; }, [] { return true; }, [](int) {},
                               [&done] { ++done; }};
    SlideShowPlayer player(&button, show);
    player.play();
    QCOMPARE(player.slide(), 0);
    button.click();
    QVERIFY(!player.playing());
    QCOMPARE(done, 1);
}

void tst_SlideShow::singleEntryHasNothingToPlay() {
    QPushButton button;
    SlideShowPlayer::Show show{[] { return 1; }, [] { return 100; }, [] { return false; }, [](int) {}, [] {}};
    SlideShowPlayer player(&button, show);
    QVERIFY(!button.isEnabled());
    player.play();
    QVERIFY(!player.playing());
}

} // namespace tst_slideshow

VXG_TEST_MAIN(tst_slideshow::tst_SlideShow)
#include "tst_slideshow.moc"
