/*
 * Runs the tool's car-shape, main-page and compass subcommands end to end through
 * TestSupport::RunTool, checking exit codes, the lines printed on standard output, the error text
 * and pixels of the written databases. Each test builds an input database from a map of image
 * index to size using the ToolFixtures helpers. It saves that database and any input picture into
 * a temporary directory that lives as long as the test object, then loads the output back for
 * comparison. Exit code 0 is success and 2 is a rejected command line. Exit code 1 is a failure
 * while running, and those tests also check that no output file appears.
 */
#include "TestRegistry.h"
#include "ToolFixtures.h"
#include "TestSupport.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_toolcli {

using namespace ToolFixtures;

class TestToolCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every file a test writes or reads sits in the one temporary directory, which is removed when
    // the test object is destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Builds images of the given sizes, saves them and returns the file path. If building or
    // saving fails it returns an empty string, so the tool is then run without a usable database
    // path.
    QString database(const QString& name, QMap<int, QSize> sizes) {
        GraphicDB db;
        if (!Build(db, sizes) || db.Save(path(name)) != DbOk)
            return {};
        return path(name);
    }

    // Returns the path only if the PNG was written, otherwise an empty string.
    QString picture(const QString& name, const QImage& image) {
        return PictureFile::SavePng(path(name), image) ? path(name) : QString();
    }

    // SkipEmptyParts drops the empty piece after a trailing newline, so the list holds one entry
    // per printed line.
    static QStringList Lines(const QByteArray& out) {
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    }

  private slots:
    void carShapeDoorsWithStationWagon() {
        const QString db = database("car.vxg", SmallCarShape());
        const QString car = picture("car.png", Solid(30, 60, qRgba(200, 0, 0, 255)));
        QByteArray out, err;
        // Each output line names one image written. The 16 lines here match the 16 TXUR images
        // that differ between the input and the output database.
        QCOMPARE(TestSupport::RunTool({"car-shape", db, car, "--target", "doors", "--station-wagon", "-o",
                                       path("car-out.vxg")},
                                      &out, &err),
                 0);
        QCOMPARE(Lines(out).size(), 16);
        QCOMPARE(Lines(out).first(), QStringLiteral("IMAG_0120"));
        GraphicDB before, after;
        QCOMPARE(before.Load(db), int(DbOk));
        QCOMPARE(after.Load(path("car-out.vxg")), int(DbOk));
        QCOMPARE(ChangedImages(after, Elements(before, "TXUR"), Elements(after, "TXUR")).size(), 16);
    }

    void carShapeTargetsWithPlacements() {
        const QString db = database("car2.vxg", SmallCarShape());
        const QString car = picture("car2.png", Solid(30, 60, qRgba(0, 200, 0, 255)));
        QByteArray out, err;
        // Two targets in one run. The crop takes the top-left 15 by 30 of the picture, tire-diag
        // is followed by a four-number placement, and park-assist has none. The 8 + 28 lines are 8
        // tire-diag rows plus park-assist's 35 rows minus the 7 that have no element, the counts
        // checked in tst_toolcompose.
        QCOMPARE(TestSupport::RunTool({"car-shape", db, car, "--crop", "0,0,15,30", "--target", "tire-diag",
                                       "0,0,58,96", "--target", "park-assist", "-o", path("car2-out.vxg")},
                                      &out, &err),
                 0);
        QCOMPARE(Lines(out).size(), 8 + 28);
        GraphicDB after;
        QCOMPARE(after.Load(path("car2-out.vxg")), int(DbOk));
        // Image 792, entry 0, holds the picture's exact green at (5, 5), so the placed car reached
        // that image.
        QCOMPARE(At(ImagePicture::LoadImagePicture(after, 792, 0), 5, 5), qRgba(0, 200, 0, 255));
    }

    void carShapeNeedsATarget() {
        QByteArray err;
        // The missing --target is reported with exit code 2 rather than 1. The command line is
        // therefore checked before the input files, which do not exist, are opened.
        QCOMPARE(TestSupport::RunTool({"car-shape", "a.vxg", "b.png", "-o", "c.vxg"}, nullptr, &err), 2);
        QVERIFY(err.contains("--target"));
    }

    void mainPage() {
        const QString db = database("page.vxg", MainPageVariant1());
        const QString photo = picture("photo.png", Solid(100, 50, qRgba(10, 20, 30, 255)));
        QByteArray out, err;
        QCOMPARE(TestSupport::RunTool({"main-page", db, photo, "--crop", "0,0,50,50", "--decoration", "1",
                                       "--color", "#FF0000", "-o", path("page-out.vxg")},
                                      &out, &err),
                 0);
        // The pieces come out in variant order. The last one, image 0, is the 292 by 199 right
        // piece, which starts at page row 35.
        QCOMPARE(Lines(out), (QStringList{"IMAG_02C3", "IMAG_0046", "IMAG_01A4", "IMAG_0000"}));
        GraphicDB after;
        QCOMPARE(after.Load(path("page-out.vxg")), int(DbOk));
        // Row 0 of the right piece is page row 35, where decoration 1 draws its full-width line,
        // here in the red given by --color.
        QCOMPARE(At(ImagePicture::LoadImagePicture(after, 0, 0), 100, 0), qRgba(255, 0, 0, 255));
    }

    void mainPageRejectsBadColour() {
        QByteArray err;
        // A colour name is rejected at argument parsing with exit code 2. Only the #RRGGBB form is
        // shown working.
        QCOMPARE(TestSupport::RunTool({"main-page", "a.vxg", "b.png", "--color", "red", "-o", "c.vxg"},
                                      nullptr, &err),
                 2);
    }

    void unreadablePicture() {
        const QString db = database("page2.vxg", MainPageVariant1());
        QByteArray err;
        // A picture path that does not exist fails at run time with exit code 1 and an "Error
        // loading" message.
        QCOMPARE(
            TestSupport::RunTool({"main-page", db, path("none.png"), "-o", path("x.vxg")}, nullptr, &err), 1);
        QVERIFY(err.contains("Error loading "));
        QVERIFY(!QFile::exists(path("x.vxg")));
    }

    void mainPageGeometryWithoutARightPieceSaysWhy() {
        QMap<int, QSize> sizes = MainPageVariant1();
        // With the left piece 480 wide on a 480-wide page, no width is left for a right piece. The
        // run fails with exit code 1, names the piece and its width, and writes nothing.
        sizes[70] = {480, 199}; // the left piece takes the whole page
        const QString db = database("page-wide.vxg", sizes);
        const QString photo = picture("page-wide.png", Solid(100, 100, qRgba(0, 0, 200, 255)));
        QByteArray err;
        QCOMPARE(TestSupport::RunTool({"main-page", db, photo, "-o", path("wide-out.vxg")}, nullptr, &err),
                 1);
        QVERIFY2(
            err.contains("The main page cannot be composed: its left piece IMAG_0046 is 480 pixels wide"),
            err.constData());
        QVERIFY(!QFile::exists(path("wide-out.vxg")));
    }

    void compassBoth() {
        const QString db = database("compass.vxg", Compasses({64, 64}));
        const QString rose = picture("rose.png", Solid(40, 40, qRgba(255, 255, 255, 255)));
        const QString ring = picture("ring.png", Solid(10, 10, qRgba(0, 0, 255, 255)));
        QByteArray out, err;
        // The ring is fixed at two placements, and the rose turns at one placement with scale 500,
        // which LimitScale brings down to 200. With no --compass option both compasses are
        // written: 34 lines, 17 frame images each as in FrameImage's table.
        QCOMPARE(
            TestSupport::RunTool({"compass", db, rose, "--fixed", ring, "--fixed-at", "0,0,50", "--fixed-at",
                                  "32,32,50", "--turn-at", "1,1,500", "-o", path("compass-out.vxg")},
                                 &out, &err),
            0);
        QCOMPARE(Lines(out).size(), 34);
        GraphicDB after;
        QCOMPARE(after.Load(path("compass-out.vxg")), int(DbOk));
        // Image 438 is frame 0 of compass 1 in FrameImage's table. The existing comment refers to
        // the stacking there.
        QCOMPARE(At(ImagePicture::LoadImagePicture(after, 438, 0), 5, 5),
                 qRgba(0, 0, 255, 255)); // fixed on top
        QCOMPARE(At(ImagePicture::LoadImagePicture(after, 450, 0), 40, 40), qRgba(0, 0, 255, 255));
        // Image 375 is frame 16 of compass 1, the dimmed frame. It reads 128 grey, the value
        // dimmedFrameOfOpaqueWhite gets from an opaque white picture.
        QCOMPARE(At(ImagePicture::LoadImagePicture(after, 375, 0), 40, 40), qRgba(128, 128, 128, 255));
    }

    void compassOneWithMissingFrames() {
        QMap<int, QSize> sizes = Compasses({32, 32});
        // With image 441 removed, only compass 1 is asked for. The run still succeeds, writes 16
        // lines, and names an image on the error output.
        sizes.remove(441);
        const QString db = database("compass2.vxg", sizes);
        const QString rose = picture("rose2.png", Solid(40, 40, qRgba(255, 255, 255, 255)));
        QByteArray out, err;
        QCOMPARE(TestSupport::RunTool({"compass", db, rose, "--compass", "1", "-o", path("compass2-out.vxg")},
                                      &out, &err),
                 0);
        QCOMPARE(Lines(out).size(), 16);
        QVERIFY(err.contains("IMAG_01B9"));
    }

    void compassPlacementCount() {
        QByteArray err;
        // Three --turn-at placements are more than the command accepts, so the command line is
        // rejected with exit code 2.
        QCOMPARE(TestSupport::RunTool({"compass", "a", "b", "--turn-at", "0,0,100", "--turn-at", "0,0,100",
                                       "--turn-at", "1,1,1", "-o", "c"},
                                      nullptr, &err),
                 2);
    }
};

} // namespace tst_toolcli

VXG_TEST_GUILESS_MAIN(tst_toolcli::TestToolCli)
#include "tst_toolcli.moc"
