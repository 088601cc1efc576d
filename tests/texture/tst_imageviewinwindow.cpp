#include "TestRegistry.h"
#include "app/gui/ListPane.h"
#include "app/gui/SectionTree.h"
#include "app/gui/DocumentManager.h"
#include "app/gui/VXG_EDITOR.h"
#include "gui/ListFilterProxy.h"
#include "sample/SampleDatabase.h"
#include "texture/gui/ImageListModel.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_imageviewinwindow {

// The image list as the main window dispatches to it: section node, element
// node, and the way back from the list to the tree.
class TestImageViewInWindow : public QObject {
    Q_OBJECT
  private slots:
    void treeAndListFollowEachOther() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sample.vxg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleDatabase::Build(false));
        file.close();
        VXG_EDITOR window;
        window.resize(1000, 600);
        window.show();
        QVERIFY(window.documents().LoadFile(path));
        window.tree().SelectSection("IMAG2000");
        // The list shows the view's model through the filter box's proxy.
        auto* model =
            qobject_cast<const ImageListModel*>(ListFilterProxy::SourceModel(window.listPane().acView()));
        QVERIFY(model);
        QVERIFY(model->rowCount() > 800);
        window.tree().SelectElement("IMAG", 0x317);
        QCOMPARE(model->ElementAt(window.listPane().cursorRow()), 0x317);
        window.listPane().setCursorRow(model->RowOf(0x2C3));
        QCOMPARE(window.sectionTree()->currentItem()->text(0), QStringLiteral("IMAG_02C3"));
        QCOMPARE(ListFilterProxy::SourceModel(window.listPane().acView()), model);
        // Another section's view takes the list back.
        window.tree().SelectSection("TEXT2000");
        QVERIFY(
            !qobject_cast<const ImageListModel*>(ListFilterProxy::SourceModel(window.listPane().acView())));
    }
};

} // namespace tst_imageviewinwindow

VXG_TEST_MAIN(tst_imageviewinwindow::TestImageViewInWindow)
#include "tst_imageviewinwindow.moc"
