/*
 * Drives the main editor window on a small catalog that is loaded afresh before every test and
 * discarded after it, so each test starts with an unmodified document and an empty undo history.
 * Tests select nodes in the section tree by their text and read rows from the list pane's item
 * model. They open edit dialogs through the Modify button, a double-click or the context menu,
 * while a callback set with WhenDialogOpens fills in and closes each dialog. Results are checked
 * in three places: the element's bytes in the database, the cells shown, and the modified flag
 * with the undo history. Some tests load further files to cover every generic type and the choice
 * of layout by version.
 */
#include "TestRegistry.h"
#include "CatalogFixture.h"
#include "TestSupport.h"
#include "DialogDriver.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "gui/ColourSelector.h"
#include "catalog/gui/GenericElementView.h"
#include "gui/ModifyColDlg.h"
#include "app/gui/SectionViews.h"
#include "gui/mColorDisplay.h"
#include "catalog/SectionTypes.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_ElementView {

// The generic element view inside the main window: what it lists, and that
// an edit through it changes the element's bytes as one undoable step.
class TestElementView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init and destroyed in cleanup, so no window state carries from one test to the
    // next.
    std::unique_ptr<VXG_EDITOR> m_window;

    // The same element as in the command-line test: 80 bytes, colour bytes 40 20 10 80 at offset
    // 8, and FFFE at offset 48 where X is stored. Undo and cancel tests compare the whole element
    // against this.
    static QByteArray aclk() {
        QByteArray b = CatalogFixture::With(80, 8, QByteArray::fromHex("40201080"));
        b.replace(48, 2, QByteArray::fromHex("FFFE"));
        return b;
    }

    GraphicDB& db() { return m_window->database(); }
    QStandardItemModel* model() { return m_window->listPane().viewModel(); }
    QString cell(int row, int column) {
        return model()->item(row, column) ? model()->item(row, column)->text() : "<none>";
    }

    // Selects the first tree node with exactly this text at any depth. A failed check returns from
    // this helper only; the calling test keeps running and is reported as failed.
    void select(const QString& text) {
        const QList<QTreeWidgetItem*> found =
            m_window->sectionTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        m_window->sectionTree()->setCurrentItem(found.first());
    }
    // Field names sit in column 1. Returns -1 when no row carries the name.
    int rowNamed(const QString& name) {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (cell(r, 1) == name)
                return r;
        return -1;
    }
    // Clicking Modify opens the edit dialog, so WhenDialogOpens must be set up before this call.
    void modifyRow(int row) {
        m_window->listPane().setCursorRow(row);
        m_window->listPane().btModify()->click();
    }
    // Builds the ACLK generic view's context menu for the current list row and returns the action
    // texts. An empty list means the row offers no action.
    QStringList menuEntries() {
        QMenu menu;
        m_window->views().For(db().GetSectionName(m_window->tree().SelectedSection()), 0);
        m_window->views().generic(*SectionTypes::Find("ACLK")).BuildMenu(menu);
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << a->text();
        return texts;
    }

  private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("view.vxg");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray cbtn2000 = CatalogFixture::With(48, 16, "TXT1");
        // ACLK2000 holds the full element and a 17-byte Counting element whose bytes equal their
        // offsets. CBTN2006 has two empty slots between its elements. Both CRZO sections give
        // their element node the same name. ZZZZ2000 has a code no type lists. EDTB2000 holds 12
        // 34 at offset 12.
        f.write(CatalogFixture::Container(
            {{"ACLK2000", {aclk(), CatalogFixture::Counting(17)}},
             {"CBTN2000", {cbtn2000}},
             {"CBTN2006", {QByteArray(44, 1), {}, {}, QByteArray(44, 2)}},
             {"CRZO2000", {QByteArray(40, 0)}},
             {"CRZO2001", {QByteArray(40, 0)}},
             {"BFNT2000", {QByteArray(28, 0), QByteArray(28, 0)}},
             {"ZZZZ2000", {QByteArray(20, 'z')}},
             {"TXUR2000", {QByteArray(16, 0)}},
             {"EDTB2000", {CatalogFixture::With(40, 12, QByteArray::fromHex("1234"))}}}));
        f.close();
        m_window = std::make_unique<VXG_EDITOR>();
        QVERIFY(m_window->documents().LoadFile(path));
    }
    void cleanup() { m_window.reset(); }

    // An element lists 23 field rows, one dump header row and one row per 16 bytes: 80 bytes give
    // 5 dump rows, so 29 rows in all. Column 0 holds the offset in four hex digits, FFFF on the
    // header row, and the last dump row starts at 0x40.
    void elementRowsAndDump() {
        select("ACLK_0000");
        QCOMPARE(model()->rowCount(), 23 + 1 + 5);
        QCOMPARE(model()->horizontalHeaderItem(2)->text(), QStringLiteral("Value"));
        QCOMPARE(cell(3, 0), QStringLiteral("0008"));
        QCOMPARE(cell(3, 2), QStringLiteral("#804020"));
        // Colour cells carry the decoded QColor in ColourRole as well as their text, for the
        // colour delegate installed on column 2.
        QCOMPARE(model()->item(3, 2)->data(mColorDisplay::ColourRole).value<QColor>(), QColor(128, 64, 32));
        QCOMPARE(cell(rowNamed("X"), 2), QStringLiteral("65534"));
        QCOMPARE(cell(23, 0), QStringLiteral("FFFF"));
        QCOMPARE(cell(23, 1), QStringLiteral("--- Hexadecimal Dump ---"));
        QCOMPARE(cell(28, 0), QStringLiteral("0040"));
        QCOMPARE(m_window->listPane().acView()->itemDelegateForColumn(2), mColorDisplay::instance());
    }

    // The 17-byte element fills one dump row and one byte of a second. X, at offset 48, lies past
    // its end and shows empty text.
    void shortElementShowsOnlyWhatItHas() {
        select("ACLK_0001");
        QCOMPARE(cell(rowNamed("X"), 2), QString());
        QCOMPARE(cell(rowNamed("OverAll"), 2), QStringLiteral("67438087")); // 04 05 06 07
        QCOMPARE(model()->rowCount(), 23 + 1 + 2);
        // Dump rows keep their hex bytes in column 1; the single byte at offset 16 is 0x10.
        QCOMPARE(cell(25, 1), QStringLiteral("10 "));
        // Fields past the end of the element cannot be edited.
        m_window->listPane().setCursorRow(rowNamed("X"));
        QVERIFY(!m_window->listPane().btModify()->isEnabled());
    }

    // The spin box offers the stored word 65534. Entering -5 stores FFFB, the 16-bit two's
    // complement, which is shown back unsigned as 65531.
    void editIntegerIsStoredAndUndoable() {
        select("ACLK_0000");
        const int row = rowNamed("X");
        WhenDialogOpens([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("X :"));
            QCOMPARE(d->findChild<QSpinBox*>("eiVal")->value(), 65534);
            d->findChild<QSpinBox*>("eiVal")->setValue(-5);
            d->findChild<QPushButton*>("btOk")->click();
        });
        modifyRow(row);
        const int section = db().FindSection("ACLK");
        QCOMPARE(db().GetElement(section, 0).mid(48, 2), QByteArray::fromHex("FFFB"));
        QVERIFY(db().IsModified());
        QCOMPARE(cell(row, 2), QStringLiteral("65531"));
        // Row 27 is dump row 3 (the header is at 23 and the first dump row at 24), and that row
        // starts at offset 48.
        QCOMPARE(cell(23 + 1 + 3, 1).left(6), QStringLiteral("FF FB ")); // the dump shows the new bytes
        // The edit makes exactly one undo entry. Undoing it restores every byte and clears the
        // modified flag.
        QCOMPARE(db().history()->count(), 1);
        db().history()->undo();
        QCOMPARE(db().GetElement(section, 0), aclk());
        QVERIFY(!db().IsModified());
    }

    // OK on the value as offered changes no byte: nothing to undo, nothing to save.
    void okOnTheOfferedValueLeavesTheFileUnmodified_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("field");
        QTest::newRow("decimal") << "ACLK_0000"
                                 << "X";
        QTest::newRow("hexadecimal") << "EDTB_0000"
                                     << "SelectedColor";
    }
    // Checked for both a decimal and a hexadecimal field, since each is offered by scanning the
    // shown cell and must store back the same bytes.
    void okOnTheOfferedValueLeavesTheFileUnmodified() {
        QFETCH(QString, element);
        QFETCH(QString, field);
        select(element);
        const int row = rowNamed(field);
        const QString before = cell(row, 2);
        WhenDialogOpens([](QDialog* d) { d->findChild<QPushButton*>("btOk")->click(); });
        modifyRow(row);
        QCOMPARE(cell(row, 2), before);
        QVERIFY(!db().IsModified());
        QCOMPARE(db().history()->count(), 0);
    }

    // A 2-byte field shown with "%02X" is offered and stored whole, in hexadecimal.
    void hexFieldKeepsEveryDigit() {
        // The cell shows 1234 even though the format is %02X, because the width is a minimum. The
        // spin box offers all four digits with a 0x prefix, and 0x0104 is stored as 01 04 and
        // shown as 104.
        select("EDTB_0000");
        const int row = rowNamed("SelectedColor");
        QCOMPARE(cell(row, 2), QStringLiteral("1234"));
        QString offered;
        WhenDialogOpens([&offered](QDialog* d) {
            auto* spin = d->findChild<QSpinBox*>("eiVal");
            offered = spin->text();
            spin->findChild<QLineEdit*>()->setText("0x0104");
            d->findChild<QPushButton*>("btOk")->click();
        });
        modifyRow(row);
        QCOMPARE(offered, QStringLiteral("0x1234"));
        QCOMPARE(db().GetElement(db().FindSection("EDTB"), 0).mid(12, 2), QByteArray::fromHex("0104"));
        QCOMPARE(cell(row, 2), QStringLiteral("104"));
    }

    // The timers are started before OK is clicked, so they fire while the refusal box is the
    // active modal widget. The first timer reads the box's text and dismisses it. The second runs
    // once the box is gone, records whether the edit dialog is still open, and clicks Cancel,
    // which is what closes the dialog. The test reads refusal and stillOpen after modifyRow, so
    // both timers must have run by then.
    void outOfRangeIsRefusedWithTheRange() {
        select("CBTN_0000");
        const int row = rowNamed("Style");
        QString refusal;
        bool stillOpen = false;
        WhenDialogOpens([&](QDialog* d) {
            // 0x100 is one past the largest value of the one-byte field Style.
            d->findChild<QSpinBox*>("eiVal")->findChild<QLineEdit*>()->setText("0x100");
            QTimer::singleShot(50, [&, d] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                refusal = box->text();
                box->button(QMessageBox::Ok)->click();
                QTimer::singleShot(0, [&, d] {
                    stillOpen = d->isVisible();
                    d->findChild<QPushButton*>("btCancel")->click();
                });
            });
            d->findChild<QPushButton*>("btOk")->click();
        });
        modifyRow(row);
        QCOMPARE(refusal,
                 QStringLiteral("0x100 does not fit field Style, which holds 0x00 to 0xFF (hexadecimal)."));
        QVERIFY(stillOpen);
        QVERIFY(!db().IsModified());
    }

    // Every type shown by the generic view lists exactly its layout's rows,
    // and the last row it reports is the last of them.
    void everyTypeShowsItsLayout() {
        // Builds one file with a 256-byte zero element for each type. It skips the unknown type
        // and every type whose version-2000 section gets a view other than the generic one.
        CatalogFixture::Sections sections;
        QList<ViewParameter*> shown;
        for (ViewParameter* type : SectionTypes::All()) {
            const QByteArray name = type->code() + "2000";
            if (type == &SectionTypes::Unknown() ||
                m_window->views().For(name, 0) != &m_window->views().generic(*type))
                continue;
            sections.append({name, {QByteArray(256, 0)}});
            shown.append(type);
        }
        // Guards against the filter above leaving almost no type to check.
        QVERIFY(shown.size() > 15);
        const QString path = m_dir.filePath("types.vxg");
        QVERIFY(TestSupport::WriteFile(path, CatalogFixture::Container(sections)));
        QVERIFY(m_window->documents().LoadFile(path));
        for (ViewParameter* type : shown) {
            select(QString::fromLatin1(type->code()) + "_0000");
            const GenericElementView& view = m_window->views().generic(*type);
            const FieldTable layout = type->Layout(type->code() + "2000");
            // The view must use the type's own layout table, compared by data pointer rather than
            // by contents.
            QCOMPARE(view.layout().data(), layout.data());
            const int rows = int(layout.size());
            QVERIFY2(rows > 0, type->code().constData());
            QCOMPARE(view.lastRow(), rows - 1);
            QCOMPARE(cell(rows - 1, 1), QString::fromLatin1(layout[rows - 1].name));
            // For a type that shows a dump, 256 bytes give 16 dump rows plus the header row.
            QCOMPARE(model()->rowCount(), rows + (type->hexDump() ? 1 + 16 : 0));
        }
    }

    // A section whose version its type does not list shows the layout the
    // view used last for that type, the default one until another was shown.
    void unlistedVersionKeepsTheViewsLastLayout() {
        // DYPI2099 is a version the type does not list; DYPI2007 is its second listed version.
        const QString path = m_dir.filePath("dypi.vxg");
        QVERIFY(
            TestSupport::WriteFile(path, CatalogFixture::Container({{"DYPI2099", {QByteArray(256, 0)}},
                                                                    {"DYPI2007", {QByteArray(256, 0)}}})));
        QVERIFY(m_window->documents().LoadFile(path));
        const ViewParameter& dypi = *SectionTypes::Find("DYPI");
        const GenericElementView& view = m_window->views().generic(*SectionTypes::Find("DYPI"));
        m_window->tree().SelectElement("DYPI2099", 0);
        // No DYPI layout has been shown yet, so the unlisted version gets the default layout.
        QCOMPARE(view.layout().data(), dypi.DefaultLayout().data());
        m_window->tree().SelectSection("DYPI2007");
        m_window->tree().SelectElement("DYPI2007", 0);
        QCOMPARE(view.layout().data(), dypi.versions()[1].fields.data());
        // Back on the unlisted version: the 2007 layout stays.
        m_window->tree().SelectSection("DYPI2099");
        QCOMPARE(view.layout().data(), dypi.versions()[1].fields.data());
        // The unlisted version is still handled by the generic DYPI view.
        QCOMPARE(m_window->views().For("DYPI2099", 0),
                 static_cast<SectionView*>(&m_window->views().generic(*SectionTypes::Find("DYPI"))));
    }

    void everyEntryPointModifies_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("context menu") << "menu";
    }
    // Each entry point on the OverAll row, at offset 4, must store the same value. 0x01020304
    // lands as the bytes 01 02 03 04, high byte first.
    void everyEntryPointModifies() {
        QFETCH(QString, how);
        select("ACLK_0000");
        const int row = rowNamed("OverAll");
        m_window->listPane().setCursorRow(row);
        WhenDialogOpens([](QDialog* d) {
            d->findChild<QSpinBox*>("eiVal")->setValue(0x01020304);
            d->findChild<QPushButton*>("btOk")->click();
        });
        if (how == "button") {
            m_window->listPane().btModify()->click();
        } else if (how == "double-click") {
            // The double-click is delivered by emitting the view's signal directly on the name
            // cell.
            emit m_window->listPane().acView()->doubleClicked(model()->index(row, 1));
        } else {
            QMenu menu;
            m_window->views().generic(*SectionTypes::Find("ACLK")).BuildMenu(menu);
            // An editable row offers exactly one menu action, Modify.
            QCOMPARE(menu.actions().size(), 1);
            menu.actions().first()->trigger();
        }
        // Section 0 is ACLK2000, the first section written in init.
        QCOMPARE(db().GetElement(0, 0).mid(4, 4), QByteArray::fromHex("01020304"));
    }

    // Cancel discards the value set in the dialog, so the bytes and the modified flag stay as
    // loaded.
    void cancelChangesNothing() {
        select("ACLK_0000");
        WhenDialogOpens([](QDialog* d) {
            d->findChild<QSpinBox*>("eiVal")->setValue(-5);
            d->findChild<QPushButton*>("btCancel")->click();
        });
        modifyRow(rowNamed("Y"));
        QCOMPARE(db().GetElement(db().FindSection("ACLK"), 0), aclk());
        QVERIFY(!db().IsModified());
    }

    // The colour dialog stores pure red with alpha 255 at offset 16. The text dialog offers TXT1
    // from offset 16 of the CBTN element and stores MNU2 in its place.
    void editColourAndText() {
        select("ACLK_0000");
        WhenDialogOpens([](QDialog* d) {
            // The static cast relies on a colour field opening a ModifyColDlg.
            static_cast<ModifyColDlg*>(d)->selector()->setColour(QColor(255, 0, 0));
            d->findChild<QPushButton*>("btOk")->click();
        });
        modifyRow(rowNamed("BigHandShadowColor"));
        QCOMPARE(db().GetElement(0, 0).mid(16, 4), QByteArray::fromHex("FF0000FF"));

        select("CBTN_0000");
        WhenDialogOpens([](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("esVal");
            QCOMPARE(edit->text(), QStringLiteral("TXT1"));
            edit->setText("MNU2");
            d->findChild<QPushButton*>("btOk")->click();
        });
        modifyRow(rowNamed("TextIndexModule"));
        QCOMPARE(db().GetElement(db().FindSection("CBTN2000"), 0).mid(16, 4), QByteArray("MNU2"));
    }

    // Rows 0 and 17 are read-only fields, 23 is the dump header, 24 is the first dump row, and -1
    // clears the current index.
    void readOnlyAndDumpRowsCannotBeModified_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("reloc") << 0;
        QTest::newRow("count") << 17;
        QTest::newRow("dump header") << 23;
        QTest::newRow("dump row") << 24;
        QTest::newRow("no cursor") << -1;
    }
    void readOnlyAndDumpRowsCannotBeModified() {
        QFETCH(int, row);
        select("ACLK_0000");
        m_window->listPane().acView()->setCurrentIndex(row < 0 ? QModelIndex() : model()->index(row, 0));
        QVERIFY(!m_window->listPane().btModify()->isEnabled());
        QVERIFY(menuEntries().isEmpty());
        m_window->views().generic(*SectionTypes::Find("ACLK")).Modify(); // opens nothing, changes nothing
        QVERIFY(!db().IsModified());
    }

    void editableRowOffersModify() {
        select("ACLK_0000");
        m_window->listPane().setCursorRow(rowNamed("Y"));
        QVERIFY(m_window->listPane().btModify()->isEnabled());
        QCOMPARE(menuEntries(), QStringList{"Modify"});
    }

    // A row that exists in only one version's layout shows which version the view uses:
    // IndexedText for CBTN2006 and TextIndexModule for CBTN2000. Each list of nodes is selected in
    // order and mixes section and element nodes.
    void versionFollowsSelectedSection_data() {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("present");
        QTest::newRow("check button 2006 after 2000")
            << QStringList{"CBTN_0000", "CBTN2006", "CBTN_0003"} << "IndexedText" << true;
        QTest::newRow("check button back to 2000")
            << QStringList{"CBTN2006", "CBTN_0003", "CBTN2000", "CBTN_0000"} << "TextIndexModule" << true;
    }
    void versionFollowsSelectedSection() {
        QFETCH(QStringList, nodes);
        QFETCH(QString, row);
        QFETCH(bool, present);
        for (const QString& node : nodes)
            select(node);
        QCOMPARE(rowNamed(row) >= 0, present);
    }

    void crossroadVersionsDiffer() {
        // Both sections' element nodes are named CRZO_0000; the first one is CRZO2000.
        QTreeWidgetItem* root = m_window->sectionTree()->topLevelItem(0);
        // Children of the root follow the order the sections were written in init, so child 3 is
        // CRZO2000 and child 4 is CRZO2001.
        m_window->sectionTree()->setCurrentItem(root->child(3)->child(0));
        QCOMPARE(rowNamed("BgImage"), -1);
        // The 2000 layout has 8 rows. 40 bytes give 3 dump rows, at 0, 16 and 32, plus the header.
        QCOMPARE(model()->rowCount(), 8 + 1 + 3);
        m_window->sectionTree()->setCurrentItem(root->child(4)->child(0));
        QVERIFY(rowNamed("BgImage") >= 0);
    }

    // A section node lists one row per element slot, empty ones included, with the element number
    // in hex and a description. Modify stays disabled there, and JumpToElement moves the tree to
    // the element of the current row.
    void sectionListAndJump() {
        select("CBTN2006");
        QCOMPARE(model()->rowCount(), 4);
        QCOMPARE(model()->horizontalHeaderItem(0)->text(), QStringLiteral("# (hex)"));
        QCOMPARE(cell(3, 0), QStringLiteral("0003"));
        QCOMPARE(cell(3, 1), QStringLiteral("Check button parameters"));
        QVERIFY(!m_window->listPane().btModify()->isEnabled());
        m_window->listPane().setCursorRow(3);
        m_window->views().generic(*SectionTypes::Find("CBTN")).JumpToElement();
        QCOMPARE(m_window->sectionTree()->currentItem()->text(0), QStringLiteral("CBTN_0003"));
    }

    void baseFontSectionListsElements() {
        select("BFNT2000");
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(cell(1, 1), QStringLiteral("Base font parameters"));
    }

    void unknownTypeShowsRelocRowsAndDump() {
        select("ZZZZ_0000");
        // Two reloc rows, the header, and two dump rows for the 20 bytes, at offsets 0 and 16.
        QCOMPARE(model()->rowCount(), 2 + 1 + 2);
        QCOMPARE(cell(0, 1), QStringLiteral("UNSUPPORTED SECTION: reloc table offset"));
        m_window->listPane().setCursorRow(0);
        QVERIFY(!m_window->listPane().btModify()->isEnabled());
    }

    // A section with a view of its own, such as TXUR, gets a model other than the field list, with
    // the cursor on its first row. For BFNT2000, the same view serves element index -1 and 0. A
    // code starting with a zero byte falls back to the unknown type's generic view.
    void ownViewCodesNeverShowFields() {
        select("TXUR_0000");
        // The texture list shows its own model: "#", "Type", "Dimension", "Picture", "Used".
        QCOMPARE(m_window->listPane().acView()->model()->columnCount(), 5);
        QCOMPARE(m_window->listPane().cursorRow(), 0);
        QVERIFY(m_window->views().For("TXUR2000", 0) != &m_window->views().generic(SectionTypes::Unknown()));
        // The base font section lists its fonts with their height and page.
        QVERIFY(m_window->views().For("BFNT2000", -1) == m_window->views().For("BFNT2000", 0));
        QVERIFY(m_window->views().For(QByteArray("\0ACL2000", 8), 0) ==
                &m_window->views().generic(SectionTypes::Unknown()));
    }
};

} // namespace tst_ElementView

VXG_TEST_MAIN(tst_ElementView::TestElementView)
#include "tst_ElementView.moc"
