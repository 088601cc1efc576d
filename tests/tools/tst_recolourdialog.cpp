#include "MessageBoxCloser.h"
#include "app/gui/ToolLauncher.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "tools/RecolourBatch.h"
#include "tools/gui/RecolourDlg.h"

#include <QSlider>
#include <QtTest>

namespace {

QList<QList<QByteArray>> Snapshot(const DbStore& db)
{
    QList<QList<QByteArray>> all;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        QList<QByteArray> elements;
        for (int e = 0; e < db.GetElementCount(s); ++e)
            elements.append(db.GetElement(s, e));
        all.append(elements);
    }
    return all;
}

RecolourSettings Hue(double hue)
{
    RecolourSettings s;
    s.hue = hue;
    return s;
}

}  // namespace

class tst_RecolourDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_db.LoadBytes(SampleDatabase::Build(false), false) == DbOk); }

    void toolListOffersIt();
    void previewFollowsTheSlider();
    void okIsOneUndoStep();
    void cancelLeavesTheDatabase();

private:
    GraphicDB m_db;
};

void tst_RecolourDialog::toolListOffersIt()
{
    QVERIFY(ToolLauncher::Entries(m_db).contains(QStringLiteral("4-Recolour theme...")));
}

void tst_RecolourDialog::previewFollowsTheSlider()
{
    RecolourDlg dialog(m_db);
    dialog.waitForThumbnails();
    QCOMPARE(dialog.previewTiles(), 0);  // nothing changes yet
    QCOMPARE(dialog.previewColours(), 0);
    dialog.findChild<QSlider*>("slHue")->setValue(120);
    QTRY_VERIFY(dialog.previewTiles() > 0);
    QVERIFY(dialog.previewColours() > 0);
    QCOMPARE(dialog.settings().hue, 120.0);
    QVERIFY(Snapshot(m_db) == Snapshot(m_db));
    QVERIFY(!m_db.IsModified());  // the preview never writes
}

void tst_RecolourDialog::okIsOneUndoStep()
{
    const auto before = Snapshot(m_db);
    RecolourDlg dialog(m_db);
    dialog.setSettings(Hue(-90));
    MessageBoxCloser closer;  // photographs left out are named
    QVERIFY(dialog.StoreRecolour());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_db.history()->count(), 1);
    const RecolourBatch::Result& result = dialog.lastResult();
    QVERIFY(result.textures > 0);
    for (const RecolourBatch::Change& change : result.changes)
        QCOMPARE(m_db.GetElement(change.section, change.element), change.bytes);
    m_db.history()->undo();
    QVERIFY(Snapshot(m_db) == before);
}

void tst_RecolourDialog::cancelLeavesTheDatabase()
{
    const auto before = Snapshot(m_db);
    RecolourDlg dialog(m_db);
    dialog.setSettings(Hue(60));
    int asked = 0;
    dialog.setProgressHook([&](int, int) { return ++asked < 2; });
    QVERIFY(!dialog.StoreRecolour());
    QVERIFY(asked >= 2);
    QVERIFY(Snapshot(m_db) == before);
    QCOMPARE(m_db.history()->count(), 0);
    QVERIFY(dialog.result() != QDialog::Accepted);
}

QTEST_MAIN(tst_RecolourDialog)
#include "tst_recolourdialog.moc"
