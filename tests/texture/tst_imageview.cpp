/*
 * Checks ImageView showing an image section in a FakeViewHost, which holds the list, tree
 * selection and Modify button the view drives. init rebuilds host, view and database before every
 * test: 19 textures and 12 image slots, with slot 1 empty in each, so the list has 11 rows. Each
 * test calls Show with an element for the cursor, or -1 for none. It then reads the table through
 * the host or through the view's ImageListModel.
 */
#include "TestRegistry.h"
#include "FakeViewHost.h"
#include "TestSupport.h"
#include "support/ImageFixtures.h"
#include "support/PixelHelpers.h"
#include "texture/ImagePicture.h"
#include "texture/gui/ImageListModel.h"
#include "texture/gui/ImageView.h"
#include "texture/gui/ImageEditorDlg.h"

#include <QApplication>
#include <QSpinBox>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imageview {

using namespace ImageFixtures;

class TestImageView : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeViewHost> m_host;
    std::unique_ptr<ImageView> m_view;

    // The host's table shows m_view's model, so the cell text is what the list displays.
    QString Cell(int row, int column) const {
        return m_host->acView()->model()->index(row, column).data().toString();
    }
    QStringList Column(int column) const {
        QStringList cells;
        for (int row = 0; row < m_host->acView()->model()->rowCount(); ++row)
            cells.append(Cell(row, column));
        return cells;
    }

  private slots:
    void init() {
        m_host = std::make_unique<FakeViewHost>();
        m_view = std::make_unique<ImageView>();
        QList<QByteArray> textures;
        for (int i = 0; i < 0x13; ++i)
            textures.append(Texture(TextureBmp32, Coordinates(16, 8)));
        textures[1] = QByteArray();
        textures[0x12] = Texture(TextureDxt5, Coordinates(64, 32));
        // Texture 0x99 is not in the database, so this entry has no type to show.
        QByteArray slideShow = Image(120, 40, {Entry(0x12, 0, 0, 63, 31), Entry(0x99, 0, 0, 9, 9)});
        ImageRecord record(slideShow);
        record.setFlags(3);
        record.setTime(100);
        record.setHStretch(4);
        record.setVStretch(9);
        // Images 4 to 11 are 14 to 21 wide and name textures 4 to 11, which gives the width sort
        // known first values. Image 3 has three entries on two textures.
        QList<QByteArray> images = {
            Image(16, 8, {Entry(0, 0, 0, 15, 7)}), QByteArray(), record.bytes(),
            Image(300, 8, {Entry(2, 0, 0, 3, 3), Entry(2, 4, 0, 7, 3), Entry(3, 0, 0, 1, 1)})};
        for (int i = 4; i < 12; ++i)
            images.append(Image(10 + i, 20, {Entry(i, 0, 0, 15, 7)}));
        // Image 3's time becomes 20, so the time sort has three distinct leading values: 100, 20,
        // then 0.
        ImageRecord timed(images[3]);
        timed.setTime(20);
        images[3] = timed.bytes();
        QVERIFY(Load(m_host->database(), textures, &images));
        m_host->treeSection = ImagePicture::ImageSection(m_host->database());
    }

    void listsEveryImageWithItsColumns() {
        m_view->Show(*m_host, true, m_host->treeSection, 2);
        QAbstractItemModel* model = m_host->acView()->model();
        QCOMPARE(model, m_view->model());
        // Twelve slots less empty slot 1 give 11 rows in element order, so element 2 is row 1.
        QCOMPARE(model->rowCount(), 11);
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.append(model->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headers, (QStringList{"#", "Flag", "n.img", "time", "width", "height", "H.stretch",
                                       "V.stretch", "Picture"}));
        QCOMPARE(m_host->columnWidths, (QList<int>{30, 35, 20, 25, 25, 25, 35, 35, 100}));
        // For element 2 the index shows four hex digits, flags 3 go through FlagName, and there
        // are two entries. Then come hstretch 4 and vstretch 9 by StretchName. The picture cell
        // has one line per entry, and the absent texture 0x99 shows N/A with its rectangle's 10x10
        // size.
        const QStringList row{"0002",
                              "loop+autostart",
                              "2",
                              "100",
                              "120",
                              "40",
                              "bilinear",
                              "unknown",
                              "-TXUR0012 DXT5(64x32)\n-TXUR0099 N/A(10x10)"};
        for (int c = 0; c < row.size(); ++c)
            QCOMPARE(Cell(1, c), row[c]);
        QCOMPARE(Cell(0, 8), QStringLiteral("-TXUR0000 BMP32bit(16x8)"));
        QCOMPARE(model->index(1, 0).data(Qt::UserRole).toInt(), 2);
        // Rows are as tall as their picture lines.
        QCOMPARE(m_host->acView()->rowHeight(0), 25);
        QCOMPARE(m_host->acView()->rowHeight(1), 40);
        QCOMPARE(m_host->acView()->rowHeight(2), 55);
        // The element asked for has the cursor, without asking the tree back.
        QCOMPARE(m_host->cursorRow(), 1);
        QVERIFY(m_host->selectedNodes.isEmpty());
        QVERIFY(m_host->btModify()->isEnabled());
        QCOMPARE(m_host->acView()->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void sortsTextAsTextAndNumbersAsNumbers() {
        m_view->Show(*m_host, true, m_host->treeSection, -1);
        QAbstractItemModel* model = m_host->acView()->model();
        model->sort(ImageListModel::TimeColumn, Qt::DescendingOrder);
        QCOMPARE(Column(ImageListModel::TimeColumn).mid(0, 3), (QStringList{"100", "20", "0"}));
        model->sort(ImageListModel::WidthColumn, Qt::AscendingOrder);
        // Width compares as numbers: compared as text, "120" would sort before "14" and "300"
        // would not come last.
        QCOMPARE(Column(ImageListModel::WidthColumn).mid(0, 3), (QStringList{"14", "15", "16"}));
        QCOMPARE(Column(ImageListModel::WidthColumn).last(), QStringLiteral("300"));
        model->sort(ImageListModel::FlagColumn, Qt::AscendingOrder);
        QCOMPARE(Column(ImageListModel::FlagColumn).last(), QStringLiteral("none"));
        QCOMPARE(Column(ImageListModel::FlagColumn).first(), QStringLiteral("loop+autostart"));
        model->sort(ImageListModel::IndexColumn, Qt::DescendingOrder);
        // The index is hex, so descending order starts at element 11, shown as 000B.
        QCOMPARE(Column(0).mid(0, 3), (QStringList{"000B", "000A", "0009"}));
        // Heights travel with their rows.
        const int row = m_view->model()->RowOf(3);
        QCOMPARE(m_host->acView()->rowHeight(row), 55);
    }

    void thumbnailsAreMadeAtTheirSize() {
        m_view->Show(*m_host, true, m_host->treeSection, -1);
        const ImageListModel* model = m_view->model();
        // Element 0 is 16x8 and fits a 40x23 box, so it comes back at its own size with texture
        // pixels unchanged.
        const QImage whole = model->Thumbnail(model->RowOf(0), QSize(40, 23));
        QCOMPARE(whole.size(), QSize(16, 8)); // never enlarged
        QCOMPARE(At(whole, 3, 5), qRgba(3, 5, 77, 255));
        // Shaped like the image as shown (120 x 40), not like its texture rectangle.
        QCOMPARE(model->Thumbnail(model->RowOf(2), QSize(40, 23)).size(), QSize(40, 13));
        // 120x40 is 3:1, so width limits both boxes: a 40x23 box gives 40 by 13 and a 60x40 box
        // gives 60 by 20.
        QCOMPARE(model->Thumbnail(model->RowOf(2), QSize(60, 40)).size(), QSize(60, 20));
        QVERIFY(model->Thumbnail(-1, QSize(40, 23)).isNull());
        // The list paints them.
        m_host->window()->show();
        m_host->acView()->viewport()->grab();
    }

    void cursorMovesAndAnnounces() {
        m_view->Show(*m_host, true, m_host->treeSection, -1);
        // With no element the cursor is off the list and Modify is disabled.
        QCOMPARE(m_host->cursorRow(), -1);
        QVERIFY(!m_host->btModify()->isEnabled());
        m_view->Show(*m_host, false, m_host->treeSection, 3);
        // Element 3 is row 2, after elements 0 and 2.
        QCOMPARE(m_host->cursorRow(), 2);
        QVERIFY(m_host->selectedNodes.isEmpty());
        // Moving the cursor from the list selects the matching tree node, IMAG_ and the element in
        // hex, and enables Modify.
        m_host->setCursorRow(3);
        QCOMPARE(m_host->selectedNodes, QStringList{"IMAG_0004"});
        QVERIFY(m_host->btModify()->isEnabled());
    }

    void contextMenuGoesToTextures() {
        m_view->Show(*m_host, true, m_host->treeSection, 2);
        const auto entries = m_host->menuEntries();
        // The menu holds Modify, a separator, then a Goto TXUR submenu with one item per entry,
        // the missing texture 0x99 included.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0], qMakePair(QStringLiteral("Modify"), true));
        QCOMPARE(entries[1].first, QStringLiteral("-"));
        QCOMPARE(entries[2].first, QStringLiteral("Goto TXUR"));
        QMenu menu;
        QAction* go = m_host->menuAction(menu, "Goto TXUR");
        QVERIFY(go && go->menu());
        QStringList labels;
        for (QAction* a : go->menu()->actions())
            labels.append(a->text());
        QCOMPARE(labels, (QStringList{"-TXUR0012", "-TXUR0099"}));
        go->menu()->actions()[0]->trigger();
        QCOMPARE(m_host->selectedNodes, QStringList{"TXUR_0012"});
    }

    void modifyRefreshesTheRow() {
        m_view->Show(*m_host, true, m_host->treeSection, 0);
        // Runs inside the modal ImageEditorDlg that the double-click opens: it sets width spin box
        // eiW and stores before the dialog returns.
        TestSupport::AnswerNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<ImageEditorDlg*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify IMAG0000"));
            dialog->findChild<QSpinBox*>("eiW")->setValue(77);
            dialog->Store();
        });
        const int undo = m_host->database().history()->count();
        m_host->doubleClick();
        QCOMPARE(Cell(0, ImageListModel::WidthColumn), QStringLiteral("77"));
        // The store adds one undo step, and the row shows the new width without reloading the
        // view.
        QCOMPARE(m_host->database().history()->count(), undo + 1);
    }

    void cancelledModifyChangesNothing() {
        m_view->Show(*m_host, true, m_host->treeSection, 0);
        const QByteArray before = m_host->database().GetElement(m_host->treeSection, 0);
        TestSupport::AnswerNextModal([](QWidget* w) {
            w->findChild<QSpinBox*>("eiW")->setValue(55);
            qobject_cast<QDialog*>(w)->reject();
        });
        m_host->btModify()->click();
        QCOMPARE(m_host->database().GetElement(m_host->treeSection, 0), before);
        // Zero is expected because loading in init left no undo step, so any step here would come
        // from the rejected dialog.
        QCOMPARE(m_host->database().history()->count(), 0);
    }
};

} // namespace tst_imageview

VXG_TEST_MAIN(tst_imageview::TestImageView)
#include "tst_imageview.moc"
