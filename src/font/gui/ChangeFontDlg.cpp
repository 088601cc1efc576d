/*
 * Dialog that rebuilds a base font from a desktop face. Two FontCtrl grids show, per slot, the
 * resulting glyph (fcAct) and the current face's glyph coloured by its role (fcSys). m_sources
 * keeps each slot's choice: Kept, Dropped or a face number. Clicks and buttons change m_sources,
 * repaint and re-check OK through UpdateOk. Face and trim changes empty the tinted caches and
 * repaint every slot. Ok builds the strip from the fcAct pictures into the caller's image.
 */
#include "font/gui/ChangeFontDlg.h"
#include "db/GraphicDB.h"
#include "font/FontRebuild.h"
#include "font/FontRecord.h"
#include "font/GlyphRenderer.h"
#include "ui_ChangeFont.h"

#include <QMessageBox>

namespace {
// These colours are compared by value in CurrentGlyph and PaintSlot to choose a cache.
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Grey(128, 128, 128);
} // namespace

// m_glyphs is built from m_page and m_record's height, so both must be initialised before it in
// the header's member order.
ChangeFontDlg::ChangeFontDlg(const GraphicDB& db, int section, int element, QImage& strip, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ChangeFont>()), m_record(db.GetElement(section, element)),
      m_element(element), m_page(FindUnicodeHighByte(db, element)), m_strip(strip),
      m_glyphs(FontFaces(), m_page, m_record.characterHeight()) {
    ui->setupUi(this);
    const int height = m_record.characterHeight();
    setWindowTitle(QString::asprintf("Change Font : BFNT%04X", element));
    ui->lbActual->setTitle(QString::asprintf("BFNT%04X : height=%d", element, height));
    ui->esHigh->setText(QString::asprintf("%02Xxx", (m_page >> 8) & 0xFF));
    // At first each trim may take the whole height; TrimsChanged narrows the limits later.
    for (QSpinBox* trim : {ui->eiTop, ui->eiBottom}) {
        trim->setRange(0, height);
        trim->setValue(0);
    }
    // The base font's own glyphs are decoded once in white, and red copies are made for the
    // dropped state.
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot) {
        m_white.append(m_record.decodeGlyph(slot, White));
        m_red.append(GlyphRenderer::Tint(m_white.last(), Red));
    }
    // The faces must be listed before painting, since currentFace reads the combo box; connecting
    // last keeps handlers from running during setup.
    FillFaces();
    PaintAll();
    Connect();
}

void ChangeFontDlg::FillFaces() {
    const FontFaces& faces = m_glyphs.faces();
    // Blocked so that filling the list does not fire TrimsChanged.
    ui->dlSysFont->blockSignals(true);
    // Faces are numbered from 1, so the default face sits at combo index face - 1.
    for (int face = 1; face <= faces.count(); ++face)
        ui->dlSysFont->addItem(faces.family(face), face);
    ui->dlSysFont->setCurrentIndex(faces.defaultFace() - 1);
    ui->dlSysFont->blockSignals(false);
}

void ChangeFontDlg::Connect() {
    connect(ui->fcAct, &FontCtrl::clicked, this, &ChangeFontDlg::ClickResult);
    connect(ui->fcSys, &FontCtrl::clicked, this, &ChangeFontDlg::ClickSystem);
    connect(ui->btRestore, &QPushButton::clicked, this, &ChangeFontDlg::Restore);
    connect(ui->btAdd, &QPushButton::clicked, this, &ChangeFontDlg::AddAll);
    connect(ui->btRTonly, &QPushButton::clicked, this, &ChangeFontDlg::AddRtOnly);
    connect(ui->btOK, &QPushButton::clicked, this, &ChangeFontDlg::Ok);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dlSysFont, &QComboBox::currentIndexChanged, this, &ChangeFontDlg::TrimsChanged);
    connect(ui->eiTop, &QSpinBox::valueChanged, this, &ChangeFontDlg::TrimsChanged);
    connect(ui->eiBottom, &QSpinBox::valueChanged, this, &ChangeFontDlg::TrimsChanged);
}

ChangeFontDlg::~ChangeFontDlg() = default;

int ChangeFontDlg::Run() {
    // Any way of closing other than accepting gives 2.
    return exec() == QDialog::Accepted ? 1 : 2;
}

int ChangeFontDlg::currentFace() const {
    return ui->dlSysFont->currentData().toInt();
}

void ChangeFontDlg::selectFace(int face) {
    ui->dlSysFont->setCurrentIndex(ui->dlSysFont->findData(face));
}

void ChangeFontDlg::ClickResult(int slot) {
    m_sources.toggleResult(slot);
    PaintSlot(slot);
    UpdateOk();
}

void ChangeFontDlg::ClickSystem(int slot) {
    // The current face is passed, so a click on the face grid chooses that face for the slot.
    m_sources.toggleSystem(slot, currentFace());
    PaintSlot(slot);
    UpdateOk();
}

void ChangeFontDlg::Restore() {
    m_sources.restore();
    PaintAll();
}

void ChangeFontDlg::AddAll() {
    m_sources.addAll(currentFace(), m_page);
    PaintAll();
}

void ChangeFontDlg::AddRtOnly() {
    m_sources.addDefined(currentFace(), m_record);
    PaintAll();
}

void ChangeFontDlg::TrimsChanged() {
    // setMaximum can clamp a value and emit valueChanged, which would re-enter here.
    if (m_limiting)
        return;
    // Together the trims never exceed the height; each limit follows the other.
    m_limiting = true;
    const int height = m_record.characterHeight();
    // Example: height 16 with a bottom trim of 4 lets the top trim reach 12.
    ui->eiTop->setMaximum(height - ui->eiBottom->value());
    ui->eiBottom->setMaximum(height - ui->eiTop->value());
    m_limiting = false;
    // The tinted glyphs depend on the face and the trims, so they are dropped and made again on
    // demand.
    m_green.clear();
    m_grey.clear();
    PaintAll();
}

QImage ChangeFontDlg::CurrentGlyph(int slot, const QColor& ink) {
    // The white glyph is fetched anew on each call; only the green and grey copies are cached
    // here.
    const QImage white = m_glyphs.glyph(currentFace(), slot, ui->eiTop->value(), ui->eiBottom->value());
    if (ink == White)
        return white;
    QList<QImage>& cache = ink == Green ? m_green : m_grey;
    if (cache.isEmpty())
        cache.resize(FontSourceTable::Slots);
    // A null white glyph leaves the cache entry null, so the tint is tried again on the next call.
    if (cache[slot].isNull() && !white.isNull())
        cache[slot] = GlyphRenderer::Tint(white, ink);
    return cache[slot];
}

void ChangeFontDlg::PaintSlot(int slot) {
    const int source = m_sources.at(slot);
    const int face = currentFace();
    // Four cases: dropped shows red base glyph and grey face glyph; kept shows base glyph and
    // white face glyph; the current face shows its glyph on the left and green on the right; any
    // other face shows that face's glyph on the left.
    if (source == FontSourceTable::Dropped) {
        ui->fcAct->Set(slot, m_red[slot]);
        ui->fcSys->Set(slot, CurrentGlyph(slot, Grey));
    } else if (source == FontSourceTable::Kept) {
        ui->fcAct->Set(slot, m_white[slot]);
        ui->fcSys->Set(slot, CurrentGlyph(slot, White));
    } else if (source == face) {
        ui->fcAct->Set(slot, CurrentGlyph(slot, White));
        ui->fcSys->Set(slot, CurrentGlyph(slot, Green));
    } else {
        ui->fcAct->Set(slot, m_glyphs.glyph(source, slot, ui->eiTop->value(), ui->eiBottom->value()));
        ui->fcSys->Set(slot, CurrentGlyph(slot, White));
    }
}

void ChangeFontDlg::PaintAll() {
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot)
        PaintSlot(slot);
    UpdateOk();
}

QList<QImage> ChangeFontDlg::ResultGlyphs() const {
    QList<QImage> glyphs;
    // The result is read back from fcAct, so the check and the strip use exactly what is shown.
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot)
        glyphs.append(ui->fcAct->Get(slot));
    return glyphs;
}

void ChangeFontDlg::UpdateOk() {
    // An empty refusal means the choices can become a base font.
    const QString refusal = FontRebuild::Refusal(m_record, ResultGlyphs(), m_sources, m_page);
    ui->lbRefusal->setText(refusal);
    ui->lbRefusal->setVisible(!refusal.isEmpty());
    ui->btOK->setEnabled(refusal.isEmpty());
}

void ChangeFontDlg::Ok() {
    // Choices that cannot become a base font never leave the dialog.
    if (!ui->btOK->isEnabled())
        return;
    int refitted = 0;
    // AssembleStrip counts the glyphs it had to refit, and only then is the user told.
    m_strip = FontRebuild::AssembleStrip(m_record, ResultGlyphs(), m_sources, &refitted);
    if (refitted > 0)
        QMessageBox::information(this, windowTitle(), QStringLiteral("Height is different"));
    accept();
}
