#include "TestRegistry.h"
#include "TestSupport.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/SectionViews.h"
#include "app/gui/VXG_EDITOR.h"
#include "catalog/FieldStore.h"
#include "catalog/SectionTypes.h"
#include "sample/SampleDatabase.h"
#include "app/gui/SectionTreeWidth.h"
#include "gui/ListFilterProxy.h"
#include "texture/gui/ImageListModel.h"
#include "texture/gui/ImageView.h"
#include "texture/gui/TextureListView.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_windowfeedback {

// What the window tells the user about changes (undo names, status bar,
// tree), and how it keeps lists usable: the filter box and the window's size.
class TestWindowFeedback : public QObject {
    Q_OBJECT
  private slots:
    void filterThatMatchesNothingSaysSo();
    void tabSkipsReadOnlyFieldsAndReachesTheFilterFirst();
    void initTestCase();
    void init();
    void undoNamesTheFieldAndGoesBackToIt();
    void saveAsRenamesTheTreeRoot();
    void rebuildKeepsOpenSections();
    void filterKeepsSelectionGotoAndButtons();
    void filterSurvivesUndo();
    void filteredRowsMatchAColumnAndKeepTheirHeights_data();
    void filteredRowsMatchAColumnAndKeepTheirHeights();
    void onlyAHeaderDragIsRemembered();
    void everyColumnKeepsRoomForItsContent_data();
    void everyColumnKeepsRoomForItsContent();
    void treeNamesShowWhole_data();
    void treeNamesShowWhole();
    void firstStartTakesMostOfTheScreenCentred();
    void laterStartIsClampedToTheScreen();

  private:
    QString editField(VXG_EDITOR& w, const QByteArray& code, const char* name, const QString& value);

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    QString m_path;
};

void TestWindowFeedback::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    m_path = m_dir.filePath("theme.vxg");
    QVERIFY(TestSupport::WriteFile(m_path, SampleDatabase::Build(false)));
}

void TestWindowFeedback::init() {
    QSettings().clear();
}

// Stores a field of element 0 of the first section of type `code` as the generic view does.
QString TestWindowFeedback::editField(VXG_EDITOR& w, const QByteArray& code, const char* name,
                                      const QString& value) {
    GraphicDB& db = w.database();
    int section = -1;
    for (int s = 0; s < db.GetSectionCount() && section < 0; ++s)
        if (db.GetSectionName(s).startsWith(code))
            section = s;
    if (section < 0)
        return QStringLiteral("no section");
    for (const FieldDesc& field : SectionTypes::Find(code)->Layout(db.GetSectionName(section)))
        if (QByteArray(field.name).trimmed() == name)
            return FieldStore::Store(db, section, 0, field, FieldCell{value, {}}) == FieldStore::Stored
                       ? QString()
                       : QStringLiteral("not stored");
    return QStringLiteral("no field");
}

void TestWindowFeedback::undoNamesTheFieldAndGoesBackToIt() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    QCOMPARE(editField(w, "BKGD", "Top", QStringLiteral("7")), QString());
    QAction* undo = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Edit"))
            undo = a->menu()->actions().first();
    QVERIFY(undo);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Change Top of BKGD_0000"));
    w.tree().SelectSection(w.database().GetSectionName(0)); // somewhere else
    w.Undo();
    QCOMPARE(w.sectionTree()->currentItem()->text(0), QStringLiteral("BKGD_0000"));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Undone: Change Top of BKGD_0000"));
    w.Redo();
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Redone: Change Top of BKGD_0000"));
    // A change made without a name is named after its element node.
    const int texts = w.database().FindSection("TEXT");
    QVERIFY(texts >= 0);
    w.database().SetElement(texts, 1, w.database().GetElement(texts, 1));
    QCOMPARE(w.database().history()->undoText(), QStringLiteral("Change TEXT_0001"));
}

void TestWindowFeedback::saveAsRenamesTheTreeRoot() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    const QString other = m_dir.filePath("renamed.vxg");
    w.documents().setFileChooser([other](const QString&, bool) { return other; });
    QVERIFY(w.documents().SaveFlow());
    QCOMPARE(w.sectionTree()->topLevelItem(0)->text(0), QStringLiteral("renamed.vxg"));
}

// Deleting a texture rebuilds the tree: the section stays open where the user was.
void TestWindowFeedback::rebuildKeepsOpenSections() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    const int textures = w.database().FindSection("TXUR");
    QTreeWidgetItem* node = w.sectionTree()->topLevelItem(0)->child(textures);
    node->setExpanded(true);
    w.tree().Rebuild(textures);
    QVERIFY(w.sectionTree()->topLevelItem(0)->child(textures)->isExpanded());
    QVERIFY(!w.sectionTree()->topLevelItem(0)->child(textures == 0 ? 1 : 0)->isExpanded());
}

void TestWindowFeedback::filterKeepsSelectionGotoAndButtons() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectSection("TXUR2000");
    TextureListView& view = w.views().textures();
    const int all = w.listPane().acView()->model()->rowCount();
    QVERIFY(all > 4);
    w.listPane().setFilterText(QStringLiteral("0003"));
    QCOMPARE(w.findChild<QLineEdit*>("leFilter")->text(), QStringLiteral("0003"));
    const int shown = w.listPane().acView()->model()->rowCount();
    QVERIFY2(shown >= 1 && shown < all, qPrintable(QString::number(shown)));
    // The filtered row is the element the views and buttons act on.
    w.listPane().acView()->selectRow(0);
    QCOMPARE(view.SelectedElements(), QList<int>({3}));
    QCOMPARE(w.listPane().cursorRow(), view.model().RowOf(3));
    QVERIFY(w.listPane().btModify()->isEnabled());
    // Sorting still goes by the view's own rules, over the filtered rows.
    w.listPane().setFilterText(QStringLiteral("IMAG"));
    w.listPane().acView()->sortByColumn(0, Qt::DescendingOrder);
    const QModelIndex first = w.listPane().acView()->model()->index(0, 0);
    const QModelIndex last =
        w.listPane().acView()->model()->index(w.listPane().acView()->model()->rowCount() - 1, 0);
    QVERIFY(first.data().toString() > last.data().toString());
    // Asking for a row the filter hides shows the whole list again.
    w.listPane().setFilterText(QStringLiteral("no such text"));
    QCOMPARE(w.listPane().acView()->model()->rowCount(), 0);
    w.listPane().setCursorRow(view.model().RowOf(1));
    QCOMPARE(w.listPane().filterText(), QString());
    QCOMPARE(w.listPane().acView()->model()->rowCount(), all);
    // Another section starts unfiltered.
    w.listPane().setFilterText(QStringLiteral("0003"));
    w.tree().SelectSection("TEXT2000");
    QCOMPARE(w.listPane().filterText(), QString());
}

void TestWindowFeedback::filterSurvivesUndo() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    const int texts = w.database().FindSection("TEXT");
    w.tree().SelectSection(w.database().GetSectionName(texts));
    w.listPane().setFilterText(QStringLiteral("00"));
    w.database().SetElement(texts, 1, w.database().GetElement(texts, 1));
    w.Undo();
    QCOMPARE(w.listPane().filterText(), QStringLiteral("00"));
}

void TestWindowFeedback::filteredRowsMatchAColumnAndKeepTheirHeights_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("textures") << QByteArray("TXUR2000")
                              << QStringList{"0003", "x", "imag00", "not used", "DXT", "no such text", ""};
    QTest::newRow("images") << QByteArray("IMAG2000")
                            << QStringList{"TXUR0003", "none", "LOOP", "1", "zz", ""};
}

// The filter keeps exactly the rows where some cell shows the text, however
// the model hands the filter its texts, and each row it shows has the height
// its own content asks for, not the height of the row that stood there before.
void TestWindowFeedback::filteredRowsMatchAColumnAndKeepTheirHeights() {
    QFETCH(QByteArray, section);
    QFETCH(QStringList, filters);
    VXG_EDITOR w;
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectSection(section);
    QTableView* list = w.listPane().acView();
    const QAbstractItemModel* source = ListFilterProxy::SourceModel(list);
    const auto height = [&](int row) {
        if (section.startsWith("TXUR"))
            return w.views().textures().model().RowHeight(row,
                                                          list->columnWidth(TextureListModel::PictureColumn));
        return w.views().images().model()->RowHeight(row);
    };
    for (const QString& filter : filters) {
        w.listPane().setFilterText(filter);
        QCoreApplication::processEvents();
        QList<int> expected;
        for (int row = 0; row < source->rowCount(); ++row)
            for (int c = 0; c < source->columnCount(); ++c)
                if (source->index(row, c).data().toString().contains(filter, Qt::CaseInsensitive)) {
                    expected.append(row);
                    break;
                }
        QList<int> shown;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const int sourceRow = ListFilterProxy::ToSource(list->model()->index(row, 0)).row();
            shown.append(sourceRow);
            QVERIFY2(list->rowHeight(row) == height(sourceRow),
                     qPrintable(QStringLiteral("\"%1\" row %2: %3 != %4")
                                    .arg(filter)
                                    .arg(row)
                                    .arg(list->rowHeight(row))
                                    .arg(height(sourceRow))));
        }
        QCOMPARE(shown, expected);
    }
}

// A click in the tree opens another list while the button is down: the
// widths the window gives that list are not the user's, and the next visit
// still gets them from the list's shares.
void TestWindowFeedback::onlyAHeaderDragIsRemembered() {
    VXG_EDITOR w;
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    QTreeWidget* tree = w.sectionTree();
    QTreeWidgetItem* textures = tree->topLevelItem(0)->child(w.database().FindSection("TXUR"));
    const QPoint at = tree->visualItemRect(textures).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(tree->currentItem(), textures);
    const int picture = w.listPane().acView()->columnWidth(TextureListModel::PictureColumn);
    QVERIFY2(picture > w.listPane().acView()->columnWidth(TextureListModel::IndexColumn),
             qPrintable(QString::number(picture)));
    w.tree().SelectSection("IMAG2000");
    w.tree().SelectSection("TXUR2000");
    QCOMPARE(w.listPane().acView()->columnWidth(TextureListModel::PictureColumn), picture);
    // A drag of the column's edge is the user's: the list comes back with it.
    QHeaderView* headings = w.listPane().acView()->horizontalHeader();
    const int edge = headings->sectionViewportPosition(TextureListModel::PictureColumn) + picture - 1;
    const int y = headings->height() / 2;
    QTest::mousePress(headings->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent drag(QEvent::MouseMove, QPointF(edge + 40, y),
                     headings->viewport()->mapToGlobal(QPointF(edge + 40, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(headings->viewport(), &drag);
    QTest::mouseRelease(headings->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    const int dragged = w.listPane().acView()->columnWidth(TextureListModel::PictureColumn);
    QVERIFY2(dragged > picture, qPrintable(QStringLiteral("%1 -> %2").arg(picture).arg(dragged)));
    w.tree().SelectSection("IMAG2000");
    w.tree().SelectSection("TXUR2000");
    QCOMPARE(w.listPane().acView()->columnWidth(TextureListModel::PictureColumn), dragged);
}

void TestWindowFeedback::everyColumnKeepsRoomForItsContent_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QSize>("size");
    // 820x630 is the window a 1024x768 screen gives at first start.
    for (const QSize size : {QSize(820, 630), QSize(1200, 850)})
        for (const char* section : {"IMAG2000", "TXUR2000", "TEXT2000"})
            QTest::addRow("%s %dx%d", section, size.width(), size.height()) << QByteArray(section) << size;
}

// On a narrow window the last column (the image list's Picture) is not
// squeezed to what the others leave: the list scrolls sideways instead.
void TestWindowFeedback::everyColumnKeepsRoomForItsContent() {
    QFETCH(QByteArray, section);
    QFETCH(QSize, size);
    VXG_EDITOR w;
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    w.tree().SelectSection(section);
    QCoreApplication::processEvents();
    QTableView* list = w.listPane().acView();
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        if (section.startsWith("TXUR") && c == TextureListModel::PictureColumn)
            continue; // the texture itself is scaled to the column
        // The heading's own room leaves out the sort arrow, drawn only on the sorted column.
        const int need = static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c);
        QVERIFY2(list->columnWidth(c) >= need,
                 qPrintable(QStringLiteral("column %1 \"%2\": %3 < %4")
                                .arg(c)
                                .arg(list->model()->headerData(c, Qt::Horizontal).toString())
                                .arg(list->columnWidth(c))
                                .arg(need)));
    }
}

void TestWindowFeedback::treeNamesShowWhole_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("normal font") << 1.0;
    QTest::newRow("font twice as large (a screen scaled 2x)") << 2.0;
}

// Every node's name fits its column, and the section and element names fit
// the tree at its narrowest, so none is cut to "TXUR_0...".
void TestWindowFeedback::treeNamesShowWhole() {
    QFETCH(qreal, scale);
    VXG_EDITOR w;
    QFont font = w.font();
    font.setPointSizeF(font.pointSizeF() * scale);
    w.setFont(font);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.documents().LoadFile(m_path));
    QTreeWidget* tree = w.sectionTree();
    QCOMPARE(tree->fontMetrics().height(), QFontMetrics(font).height());
    QTreeWidgetItem* root = tree->topLevelItem(0);
    const int textMargin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const auto needs = [&](const QTreeWidgetItem* item, int depth) {
        return (depth + 1) * tree->indentation() + tree->fontMetrics().horizontalAdvance(item->text(0)) +
               textMargin;
    };
    const int viewportRoom = tree->minimumWidth() - tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                             2 * tree->frameWidth();
    QVERIFY(tree->columnWidth(0) >= needs(root, 0));
    for (int s = 0; s < root->childCount(); ++s) {
        const QTreeWidgetItem* section = root->child(s);
        QVERIFY2(viewportRoom >= needs(section, 1), qPrintable(section->text(0)));
        for (int e = 0; e < section->childCount(); ++e) {
            const QTreeWidgetItem* element = section->child(e);
            QVERIFY2(tree->columnWidth(0) >= needs(element, 2), qPrintable(element->text(0)));
            QVERIFY2(viewportRoom >= needs(element, 2), qPrintable(element->text(0)));
        }
    }
    // Squeezed narrower than its names, the tree scrolls sideways instead of cutting them.
    tree->header()->resizeSection(0, 20);
    QVERIFY(tree->columnWidth(0) >= SectionTreeWidth::ElementRoom(*tree, QStringLiteral("TXUR2000")));
}

void TestWindowFeedback::firstStartTakesMostOfTheScreenCentred() {
    VXG_EDITOR w;
    w.restoreSettings();
    const QRect screen = w.screen()->availableGeometry();
    // About 80 % of the screen, never below the window's minimum size.
    QVERIFY(qAbs(w.width() - qMax(screen.width() * 4 / 5, w.minimumWidth())) <= 24);
    QVERIFY(qAbs(w.height() - qMax(screen.height() * 4 / 5, w.minimumHeight())) <= 48);
    const QPoint centre = w.geometry().center();
    QVERIFY(qAbs(centre.x() - screen.center().x()) <= 24);
    QVERIFY(qAbs(centre.y() - screen.center().y()) <= 48);
}

void TestWindowFeedback::laterStartIsClampedToTheScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        VXG_EDITOR w;
        w.setGeometry(screen.right() - 100, screen.bottom() - 100, screen.width() + 500,
                      screen.height() + 500);
        QSettings().setValue(QStringLiteral("geometry"), w.saveGeometry());
    }
    VXG_EDITOR w;
    w.restoreSettings();
    QVERIFY(screen.contains(w.geometry()));
}

void TestWindowFeedback::filterThatMatchesNothingSaysSo() {
    VXG_EDITOR w;
    QVERIFY(w.documents().LoadFile(m_path));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.tree().SelectSection("TXUR2000");
    auto* notice = w.listPane().acView()->viewport()->findChild<QLabel*>("lbNoMatch");
    QVERIFY(notice);
    w.listPane().setFilterText(QStringLiteral("no such thing"));
    QCOMPARE(w.listPane().acView()->model()->rowCount(), 0);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("No row contains \"no such thing\""));
    w.listPane().setFilterText(QString());
    QVERIFY(!notice->isVisible());
}

// Tab goes from the filter to the list it filters, and passes over the
// fields nobody can type in.
void TestWindowFeedback::tabSkipsReadOnlyFieldsAndReachesTheFilterFirst() {
    VXG_EDITOR w;
    for (const char* name : {"efSign", "esFileName"})
        QVERIFY2(!(w.findChild<QWidget*>(name)->focusPolicy() & Qt::TabFocus), name);
    QWidget* filter = w.findChild<QWidget*>("leFilter");
    QWidget* next = filter->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(w.listPane().acView()));
}

} // namespace tst_windowfeedback

VXG_TEST_MAIN(tst_windowfeedback::TestWindowFeedback)
#include "tst_windowfeedback.moc"
