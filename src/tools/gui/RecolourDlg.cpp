/*
 * Ties the hue, saturation and lightness controls, a texture scope and the colour and widget
 * options to a live preview, then runs the batch recolour on OK. Every control change goes through
 * schedulePreview, which restarts a zero-interval single-shot timer, so changes made in one
 * event-loop turn end in a single UpdatePreview. Thumbnails are made by RecolourThumbnails away
 * from this code, and a 150 ms poll reruns the preview whenever more of them are ready, stopping
 * once all are made. UpdatePreview builds one RecolourTransform from the current settings and
 * passes it to the texture grid, the colour list and the photograph list in turn. StoreRecolour
 * stops the thumbnails, runs the batch under a progress window, then either restarts them on
 * cancel or applies the result and closes the dialog.
 */
#include "tools/gui/RecolourDlg.h"

#include "db/GraphicDB.h"
#include "gui/Counted.h"
#include "gui/ZoomPictureView.h"
#include "tools/RecolourThumbnails.h"
#include "tools/RecolourTransform.h"
#include "ui_Recolour.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPainter>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>

namespace {

// Caps the preview grid: previewTextures adds no tile past 120, and the status then says that only
// the first ones are shown.
constexpr int MaxTiles = 120;
// The preview gives up looking for more affected thumbnails after this long,
// so a slider never waits on it.
constexpr int PreviewBudgetMs = 60;

// One grid icon: the before picture sits on the left and the after picture on the right, each
// centred in a Size-square cell with a 4 pixel gap between, over a checkerboard so transparent
// pixels stay visible. With a Size of 64, a 40 pixel wide picture starts (64 - 40) / 2 = 12 pixels
// into its cell.
QIcon BeforeAfter(const QImage& before, const QImage& after) {
    const int size = RecolourThumbnails::Size;
    QPixmap tile(2 * size + 4, size);
    QPainter painter(&tile);
    ZoomPictureView::PaintChecker(painter, tile.rect());
    const auto draw = [&](const QImage& picture, int left) {
        painter.drawImage(left + (size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    };
    draw(before, 0);
    draw(after, size + 4);
    return QIcon(tile);
}

// A 48 by 16 icon: the before colour fills x 0 to 21, the after colour fills x 26 to 47, and a
// white 4 pixel strip separates them.
QIcon Swatches(QRgb before, QRgb after) {
    QPixmap swatch(48, 16);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    painter.fillRect(0, 0, 22, 16, QColor(before));
    painter.fillRect(26, 0, 22, 16, QColor(after));
    return QIcon(swatch);
}

// Pads the index to four hex digits, then upper-cases the whole string, so 31 becomes TXUR001F.
QString TextureName(int texture) {
    return QStringLiteral("TXUR%1").arg(texture, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

RecolourDlg::RecolourDlg(GraphicDB& db, QWidget* parent)
    : ToolDialog(db, parent), m_ui(std::make_unique<Ui::Recolour>()),
      m_thumbs(std::make_unique<RecolourThumbnails>(db.store())) {
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tool : Recolour Theme"));
    link(m_ui->slHue, m_ui->eiHue);
    link(m_ui->slSaturation, m_ui->eiSaturation);
    link(m_ui->slLightness, m_ui->eiLightness);
    // The centre and width spin boxes and the range and greys options schedule the preview
    // directly, while the three hue, saturation and lightness pairs do it through link.
    for (QSpinBox* spin : {m_ui->eiCentre, m_ui->eiWidth})
        connect(spin, &QSpinBox::valueChanged, this, &RecolourDlg::schedulePreview);
    for (QCheckBox* option : {m_ui->oRange, m_ui->oGreys})
        connect(option, &QCheckBox::toggled, this, &RecolourDlg::schedulePreview);
    // Centre and width only matter when the hue range is restricted, so they follow that box; they
    // stay disabled until it is first turned on.
    connect(m_ui->oRange, &QCheckBox::toggled, this, [this](bool on) {
        m_ui->eiCentre->setEnabled(on);
        m_ui->eiWidth->setEnabled(on);
    });
    m_ui->eiCentre->setEnabled(false);
    m_ui->eiWidth->setEnabled(false);
    connect(m_ui->dlTextures, &QComboBox::currentIndexChanged, this, &RecolourDlg::scopeChanged);
    connect(m_ui->esTextures, &QLineEdit::textChanged, this, &RecolourDlg::scopeChanged);
    connect(m_ui->oColours, &QCheckBox::toggled, this, &RecolourDlg::schedulePreview);
    connect(m_ui->oWidgets, &QCheckBox::toggled, this, &RecolourDlg::schedulePreview);
    connect(m_ui->btOK, &QPushButton::clicked, this, &RecolourDlg::StoreRecolour);
    // The photograph fold stays hidden until showPhotos finds photographs that the scope leaves
    // out.
    m_ui->btPhotos->hide();
    m_ui->edPhotos->hide();
    connect(m_ui->btPhotos, &QToolButton::toggled, this, [this](bool open) {
        m_ui->btPhotos->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_ui->edPhotos->setVisible(open);
    });
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every change of the numbers lands in one preview run, at once.
    m_previewTimer.setSingleShot(true);
    // A zero interval fires on the next event-loop pass, after every queued change has been made.
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, &RecolourDlg::UpdatePreview);
    // Thumbnails arrive from their thread; the preview takes them in as they come.
    m_scanTimer.setInterval(150);
    // m_shownMade is the thumbnail count that the last preview used. It starts at -1, so it cannot
    // equal made() before the first preview has run.
    connect(&m_scanTimer, &QTimer::timeout, this, [this] {
        if (m_thumbs->made() != m_shownMade)
            UpdatePreview();
        if (m_thumbs->finished())
            m_scanTimer.stop();
    });
    // Thumbnails start first, then scopeChanged fills m_scopeTextures and queues the first
    // preview.
    m_thumbs->Start();
    m_scanTimer.start();
    scopeChanged();
}

RecolourDlg::~RecolourDlg() = default;

// The slider and the spin box set each other. setValue emits valueChanged only when the value
// actually changes, so the echo stops after one round. Only the spin box schedules the preview, so
// a slider move reaches it through the spin box.
void RecolourDlg::link(QSlider* slider, QSpinBox* spin) {
    connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    connect(spin, &QSpinBox::valueChanged, this, &RecolourDlg::schedulePreview);
}

// Values are read from the spin boxes, which the sliders keep in step.
RecolourSettings RecolourDlg::settings() const {
    RecolourSettings s;
    s.hue = m_ui->eiHue->value();
    s.saturation = m_ui->eiSaturation->value();
    s.lightness = m_ui->eiLightness->value();
    s.restrictHue = m_ui->oRange->isChecked();
    s.rangeCentre = m_ui->eiCentre->value();
    s.rangeWidth = m_ui->eiWidth->value();
    s.greys = m_ui->oGreys->isChecked();
    return s;
}

// Each setValue fires the usual signals, but the single-shot timer merges them into one preview.
void RecolourDlg::setSettings(const RecolourSettings& s) {
    m_ui->eiHue->setValue(int(s.hue));
    m_ui->eiSaturation->setValue(int(s.saturation));
    m_ui->eiLightness->setValue(int(s.lightness));
    m_ui->oRange->setChecked(s.restrictHue);
    m_ui->eiCentre->setValue(int(s.rangeCentre));
    m_ui->eiWidth->setValue(int(s.rangeWidth));
    m_ui->oGreys->setChecked(s.greys);
}

// Index 0 scopes every texture, index 1 none, and any other index parses the typed list. When
// parsing yields nothing, the colour and widget options are never set and the result stays empty.
std::optional<RecolourScope> RecolourDlg::scope() const {
    std::optional<RecolourScope> scope;
    switch (m_ui->dlTextures->currentIndex()) {
    case 0:
        scope = RecolourScope::ParseTextures(QStringLiteral("all"), nullptr);
        break;
    case 1:
        scope = RecolourScope::ParseTextures(QStringLiteral("none"), nullptr);
        break;
    default:
        scope = RecolourScope::ParseTextures(m_ui->esTextures->text(), nullptr);
        break;
    }
    if (scope) {
        scope->colours = m_ui->oColours->isChecked();
        scope->widgets = m_ui->oWidgets->isChecked();
    }
    return scope;
}

void RecolourDlg::scopeChanged() {
    // Only the third choice uses the typed list, so only then can it be edited.
    m_ui->esTextures->setEnabled(m_ui->dlTextures->currentIndex() == 2);
    const auto chosen = scope();
    // The scope's indices are worked out once per scope change. The binary searches in
    // previewTextures and showPhotos need this list to be ascending.
    m_scopeTextures = chosen ? chosen->TextureIndices(db().store()) : QList<int>();
    schedulePreview();
}

void RecolourDlg::schedulePreview() {
    // Restarting a running single-shot timer replaces its pending timeout, so a burst of changes
    // yields a single run.
    m_previewTimer.start();
}

int RecolourDlg::previewTiles() const {
    return m_ui->acPreview->count();
}
int RecolourDlg::previewColours() const {
    return m_ui->acColours->count();
}

// Blocks the GUI thread, polling every 5 ms without handling events, then runs one preview with
// every thumbnail in it.
void RecolourDlg::waitForThumbnails() {
    while (!m_thumbs->finished())
        QThread::msleep(5);
    UpdatePreview();
}

void RecolourDlg::UpdatePreview() {
    // A direct call would otherwise leave a queued run behind to repeat the same work.
    m_previewTimer.stop();
    const auto chosen = scope();
    m_ui->btOK->setEnabled(chosen.has_value());
    // Without a readable scope, OK is disabled, both lists are emptied and the status explains how
    // to name textures.
    if (!chosen) {
        m_ui->lbStatus->setText(
            QStringLiteral("Name textures by index (5), range (0x10-0x1F) or widget section (FBTN)."));
        m_ui->acPreview->clear();
        m_ui->acColours->clear();
        return;
    }
    const RecolourTransform transform(settings());
    previewTextures(transform);
    previewColours(transform);
    showPhotos();
}

void RecolourDlg::previewTextures(const RecolourTransform& transform) {
    const auto chosen = scope();
    // The count is recorded before the loop, so the scan timer compares against the thumbnails
    // this run saw, even those it skipped.
    m_shownMade = m_thumbs->made();
    // Painting is switched off while the grid is refilled, so it is not redrawn for each added
    // item.
    m_ui->acPreview->setUpdatesEnabled(false);
    m_ui->acPreview->clear();
    QElapsedTimer clock;
    clock.start();
    int looked = 0;
    bool stopped = false;
    for (int i = 0; i < m_shownMade && m_ui->acPreview->count() < MaxTiles; ++i) {
        const RecolourThumbnails::Thumb& thumb = m_thumbs->at(i);
        // Skips thumbnails outside the scope, photographs unless the scope names them by index,
        // and thumbnails whose picture is null.
        if (!std::binary_search(m_scopeTextures.begin(), m_scopeTextures.end(), thumb.texture) ||
            (thumb.photo && !chosen->chosenByIndex(thumb.texture)) || thumb.picture.isNull())
            continue;
        // The budget is checked only for thumbnails that pass the filter, and before their
        // recolour. Past 60 ms the loop ends and the status reports a partial preview.
        if (clock.elapsed() > PreviewBudgetMs) {
            stopped = true;
            break;
        }
        ++looked;
        QImage after = thumb.picture;
        // A thumbnail for which ApplyTo returns zero gets no tile, so the grid shows only the
        // changed textures.
        if (transform.ApplyTo(after) == 0)
            continue;
        auto* item = new QListWidgetItem(BeforeAfter(thumb.picture, after), TextureName(thumb.texture));
        m_ui->acPreview->addItem(item);
    }
    m_ui->acPreview->setUpdatesEnabled(true);
    // The status counts tiles against the whole scope, for example "12 of 300 textures in scope
    // shown changed".
    QString status = QStringLiteral("%1 of %2 textures in scope shown changed")
                         .arg(m_ui->acPreview->count())
                         .arg(m_scopeTextures.size());
    if (m_ui->acPreview->count() >= MaxTiles || stopped)
        status += QStringLiteral(" (the preview shows the first ones only)");
    if (!m_thumbs->finished())
        status += QStringLiteral("; reading textures: %1 of %2").arg(m_shownMade).arg(m_thumbs->count());
    m_ui->lbStatus->setText(status);
}

void RecolourDlg::previewColours(const RecolourTransform& transform) {
    // Called only from UpdatePreview after it has checked the scope, so chosen holds a value here.
    const auto chosen = scope();
    QList<RecolourBatch::ColourChange> seen;
    // Text colour changes and widget colour changes go into the same list, and the rows appear in
    // that order.
    if (chosen->colours)
        RecolourBatch::TextColours(db().store(), transform, &seen);
    if (chosen->widgets)
        RecolourBatch::WidgetColours(db().store(), transform, nullptr, &seen);
    m_ui->acColours->setUpdatesEnabled(false);
    m_ui->acColours->clear();
    for (const RecolourBatch::ColourChange& change : seen) {
        // The list is narrow on a small screen: the whole name shows on hover.
        auto* item = new QListWidgetItem(Swatches(change.before, change.after), change.name);
        item->setToolTip(change.name);
        m_ui->acColours->addItem(item);
    }
    m_ui->acColours->setUpdatesEnabled(true);
}

// Lists the photographs inside the scope that are not named by index, which are the same ones
// previewTextures leaves out, taken from the thumbnails made so far.
void RecolourDlg::showPhotos() {
    const auto chosen = scope();
    QList<int> photos;
    for (int i = 0; i < m_shownMade; ++i) {
        const RecolourThumbnails::Thumb& thumb = m_thumbs->at(i);
        if (thumb.photo &&
            std::binary_search(m_scopeTextures.begin(), m_scopeTextures.end(), thumb.texture) &&
            !chosen->chosenByIndex(thumb.texture))
            photos.append(thumb.texture);
    }
    // Hundreds of names on a real theme: a line that opens onto a scrolling list.
    m_ui->btPhotos->setVisible(!photos.isEmpty());
    m_ui->btPhotos->setText(
        QStringLiteral("Left out as photographs: %1 (name them by index to recolour them)")
            .arg(Counted::Of(photos.size(), QStringLiteral("texture"))));
    m_ui->edPhotos->setPlainText(RecolourBatch::TextureNames(photos));
    // The name list shows only when there are photographs and the fold button is checked.
    m_ui->edPhotos->setVisible(!photos.isEmpty() && m_ui->btPhotos->isChecked());
}

// processEvents keeps the window painting and its Cancel button clickable while the batch runs. A
// hook that returns false cancels just as the button would, and the false return tells the batch
// to stop.
bool RecolourDlg::progress(QProgressDialog& window, int done, int total) {
    window.setMaximum(total);
    window.setValue(done);
    QCoreApplication::processEvents();
    if (m_progressHook && !m_progressHook(done, total))
        window.cancel();
    return !window.wasCanceled();
}

bool RecolourDlg::StoreRecolour() {
    const auto chosen = scope();
    // With no scope nothing is done and the dialog stays open.
    if (!chosen)
        return false;
    // The thumbnails give their core back to the real work.
    m_thumbs->Stop();
    m_scanTimer.stop();
    // The range starts at 0 to 1 and is replaced by the first progress call.
    QProgressDialog window(QStringLiteral("Recolouring textures..."), QStringLiteral("Cancel"), 0, 1, this);
    window.setWindowTitle(windowTitle());
    window.setWindowModality(Qt::WindowModal);
    // Short batches finish before the window appears, since it only shows after 300 ms.
    window.setMinimumDuration(300);
    m_result = RecolourBatch::Run(db().store(), settings(), *chosen,
                                  [&](int done, int total) { return progress(window, done, total); });
    window.close();
    // On cancel, reading thumbnails and the preview poll resume, because the dialog stays open for
    // another try.
    if (m_result.cancelled) {
        m_thumbs->Start();
        m_scanTimer.start();
        return false;
    }
    RecolourBatch::Apply(db(), m_result, QStringLiteral("Recolour theme"));
    // What was done goes to the status bar like the other tools' reports;
    // only textures that could not be written need a box, with its long
    // list folded under "Show Details...".
    QString report = QStringLiteral("Recolour theme: %1 recoloured, %2 and %3 changed")
                         .arg(Counted::Of(m_result.textures, QStringLiteral("texture")),
                              Counted::Of(m_result.textColours, QStringLiteral("text colour")),
                              Counted::Of(m_result.widgetFields, QStringLiteral("widget colour")));
    if (!m_result.photos.isEmpty())
        report += QStringLiteral("; %1 left out")
                      .arg(Counted::Of(m_result.photos.size(), QStringLiteral("photograph")));
    setReport(report);
    if (!m_result.failed.isEmpty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(),
                        QStringLiteral("%1 could not be read or encoded and kept their pictures.")
                            .arg(Counted::Of(m_result.failed.size(), QStringLiteral("texture"))),
                        QMessageBox::Ok, this);
        box.setDetailedText(RecolourBatch::Summary(m_result).join(u'\n'));
        box.exec();
    }
    accept();
    return true;
}
