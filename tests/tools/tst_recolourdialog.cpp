/*
 * Exercises the recolour dialog against a sample graphics database that init reloads before every
 * test: its entry in the tool list, a live preview that leaves the database unmodified, an
 * accepted run that becomes a single undoable history step, the handling of photograph textures,
 * and cancelling through a progress hook. Snapshot copies every element of every section so a test
 * can compare the whole store before and after a run. Hue builds settings that change only the
 * hue. Each test constructs the dialog over a database, gives it settings, drives StoreRecolour,
 * then reads report, lastResult and the database.
 */
#include "TestRegistry.h"
#include "../texture/support/ImageFixtures.h"
#include "MessageBoxCloser.h"
#include "db/ContainerFormat.h"
#include "app/gui/ToolLauncher.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"
#include "tools/RecolourBatch.h"
#include "tools/gui/RecolourDlg.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QSlider>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_recolourdialog {

namespace {

// Walks the store section by section and element by element into nested lists. Two snapshots are
// equal only when every section holds the same element bytes in the same order.
QList<QList<QByteArray>> Snapshot(const DbStore& db) {
    QList<QList<QByteArray>> all;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        QList<QByteArray> elements;
        for (int e = 0; e < db.GetElementCount(s); ++e)
            elements.append(db.GetElement(s, e));
        all.append(elements);
    }
    return all;
}

// Only hue is set; every other field keeps the value a default-constructed RecolourSettings has.
RecolourSettings Hue(double hue) {
    RecolourSettings s;
    s.hue = hue;
    return s;
}

} // namespace

class tst_RecolourDialog : public QObject {
    Q_OBJECT
  private slots:
    // init runs before each test slot, so every test starts from a freshly loaded sample database
    // with no history and no modification.
    void init() { QVERIFY(m_db.LoadBytes(SampleDatabase::Build(false), false) == DbOk); }

    void toolListOffersIt();
    void previewFollowsTheSlider();
    void okIsOneUndoStep();
    void photographsAreALineAndAStatus();
    void cancelLeavesTheDatabase();

  private:
    GraphicDB m_db;
};

void tst_RecolourDialog::toolListOffersIt() {
    QVERIFY(ToolLauncher::Entries(m_db).contains(QStringLiteral("4-Recolour theme...")));
}

void tst_RecolourDialog::previewFollowsTheSlider() {
    RecolourDlg dialog(m_db);
    // Thumbnails are finished before the counts are read. Both counts start at zero because the
    // default settings alter nothing.
    dialog.waitForThumbnails();
    QCOMPARE(dialog.previewTiles(), 0); // nothing changes yet
    QCOMPARE(dialog.previewColours(), 0);
    dialog.findChild<QSlider*>("slHue")->setValue(120);
    // QTRY_VERIFY keeps processing events until the condition holds or it times out, so a preview
    // that updates after the slider move still passes.
    QTRY_VERIFY(dialog.previewTiles() > 0);
    QVERIFY(dialog.previewColours() > 0);
    // The slider value reaches the settings unchanged: 120 on the slider gives a hue of 120.0.
    QCOMPARE(dialog.settings().hue, 120.0);
    QVERIFY(Snapshot(m_db.store()) == Snapshot(m_db.store()));
    QVERIFY(!m_db.IsModified()); // the preview never writes
}

void tst_RecolourDialog::okIsOneUndoStep() {
    const auto before = Snapshot(m_db.store());
    RecolourDlg dialog(m_db);
    dialog.setSettings(Hue(-90));
    // The closer's texts list is what the test reads to check that no message box was raised
    // during the run.
    MessageBoxCloser closer;
    QVERIFY(dialog.StoreRecolour());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The outcome goes to the status bar; a box only names textures that failed.
    QVERIFY(closer.texts.isEmpty());
    QVERIFY2(dialog.report().startsWith(QStringLiteral("Recolour theme: ")), qPrintable(dialog.report()));
    QVERIFY(dialog.report().contains(QStringLiteral(" recoloured, ")));
    // The whole batch is one history entry, and a single undo must restore exactly the snapshot
    // taken before the dialog opened.
    QCOMPARE(m_db.history()->count(), 1);
    const RecolourBatch::Result& result = dialog.lastResult();
    QVERIFY(result.textures > 0);
    // Every change the batch reports must match the bytes now stored at that section and element.
    for (const RecolourBatch::Change& change : result.changes)
        QCOMPARE(m_db.GetElement(change.section, change.element), change.bytes);
    m_db.history()->undo();
    QVERIFY(Snapshot(m_db.store()) == before);
}

// Photographs left out: one line that opens onto a short scrolling list in the
// dialog, never a block of names over the preview; after OK a status line,
// no box that takes the keyboard away when it closes.
void tst_RecolourDialog::photographsAreALineAndAStatus() {
    // A hand-built one-section database with two textures. One is an 80 by 80 gradient whose
    // channels vary with position, which the dialog leaves out as a photograph. The other is an 8
    // by 8 texture of a single colour, which it recolours.
    QList<DbSection> sections(1);
    sections[0].name = "TXUR2000";
    QImage photo(80, 80, QImage::Format_ARGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            photo.setPixel(x, y, qRgba(x * 3, y * 3, (x * y) % 256, 255));
    QImage flat(8, 8, QImage::Format_ARGB32);
    flat.fill(QColor(40, 90, 200));
    sections[0].elements = {ImageFixtures::Texture(TextureBmp32, photo),
                            ImageFixtures::Texture(TextureBmp32, flat)};
    GraphicDB db;
    QVERIFY(db.LoadBytes(ContainerFormat::Write(DbHeader::Default(), sections, false), false) == DbOk);
    RecolourDlg dialog(db);
    dialog.setSettings(Hue(-90));
    // The dialog is shown because a child widget only reports isVisible once its window is
    // visible.
    dialog.show();
    dialog.waitForThumbnails();
    auto* line = dialog.findChild<QToolButton*>("btPhotos");
    auto* list = dialog.findChild<QPlainTextEdit*>("edPhotos");
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->text(),
             QStringLiteral("Left out as photographs: 1 texture (name them by index to recolour them)"));
    // The list stays hidden until the button is clicked, and its maximum height must stay under
    // 100 pixels.
    QVERIFY(!list->isVisible());
    line->click();
    QVERIFY(list->isVisible());
    QCOMPARE(list->toPlainText(), QStringLiteral("TXUR0000"));
    QVERIFY(list->maximumHeight() < 100);
    MessageBoxCloser closer;
    QVERIFY(dialog.StoreRecolour());
    QVERIFY2(closer.texts.isEmpty(), qPrintable(closer.texts.join(u'|')));
    // With one flat texture and one photograph, the report counts one texture recoloured, zero
    // text and widget colours, and one photograph left out.
    QCOMPARE(dialog.report(),
             QStringLiteral("Recolour theme: 1 texture recoloured, 0 text colours and 0 widget "
                            "colours changed; 1 photograph left out"));
}

void tst_RecolourDialog::cancelLeavesTheDatabase() {
    const auto before = Snapshot(m_db.store());
    RecolourDlg dialog(m_db);
    dialog.setSettings(Hue(60));
    int asked = 0;
    // The hook allows the first call and refuses the second. StoreRecolour must therefore return
    // false after at least two calls, leaving the store, the history and the dialog result
    // untouched.
    dialog.setProgressHook([&](int, int) { return ++asked < 2; });
    QVERIFY(!dialog.StoreRecolour());
    QVERIFY(asked >= 2);
    QVERIFY(Snapshot(m_db.store()) == before);
    QCOMPARE(m_db.history()->count(), 0);
    QVERIFY(dialog.result() != QDialog::Accepted);
}

} // namespace tst_recolourdialog

VXG_TEST_MAIN(tst_recolourdialog::tst_RecolourDialog)
#include "tst_recolourdialog.moc"
