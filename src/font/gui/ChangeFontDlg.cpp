#include "font/gui/ChangeFontDlg.h"
#include "db/GraphicDB.h"
#include "font/FontRebuild.h"
#include "font/FontRecord.h"
#include "font/GlyphRenderer.h"

#include <QMessageBox>

namespace {
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Grey(128, 128, 128);
}  // namespace

ChangeFontDlg::ChangeFontDlg(const GraphicDB& db, int section, int element, QImage& strip, QWidget* parent)
    : QDialog(parent), m_record(db.GetElement(section, element)), m_element(element),
      m_page(FindUnicodeHighByte(db, element)), m_strip(strip),
      m_glyphs(FontFaces(), m_page, m_record.characterHeight()) {
    setupUi(this);
    const int height = m_record.characterHeight();
    setWindowTitle(QString::asprintf("Change Font : BFNT%04X", element));
    lbActual->setTitle(QString::asprintf("BFNT%04X : height=%d", element, height));
    esHigh->setText(QString::asprintf("%02Xxx", (m_page >> 8) & 0xFF));
    for (QSpinBox* trim : {eiTop, eiBottom}) {
        trim->setRange(0, height);
        trim->setValue(0);
    }
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot) {
        m_white.append(m_record.decodeGlyph(slot, White));
        m_red.append(GlyphRenderer::Tint(m_white.last(), Red));
    }
    FillFaces();
    PaintAll();
    Connect();
}

void ChangeFontDlg::FillFaces() {
    const FontFaces& faces = m_glyphs.faces();
    dlSysFont->blockSignals(true);
    for (int face = 1; face <= faces.count(); ++face)
        dlSysFont->addItem(faces.family(face), face);
    dlSysFont->setCurrentIndex(faces.defaultFace() - 1);
    dlSysFont->blockSignals(false);
}

void ChangeFontDlg::Connect() {
    connect(fcAct, &FontCtrl::clicked, this, &ChangeFontDlg::ClickResult);
    connect(fcSys, &FontCtrl::clicked, this, &ChangeFontDlg::ClickSystem);
    connect(btRestore, &QPushButton::clicked, this, &ChangeFontDlg::Restore);
    connect(btAdd, &QPushButton::clicked, this, &ChangeFontDlg::AddAll);
    connect(btRTonly, &QPushButton::clicked, this, &ChangeFontDlg::AddRtOnly);
    connect(btOK, &QPushButton::clicked, this, &ChangeFontDlg::Ok);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dlSysFont, &QComboBox::currentIndexChanged, this, &ChangeFontDlg::TrimsChanged);
    connect(eiTop, &QSpinBox::valueChanged, this, &ChangeFontDlg::TrimsChanged);
    connect(eiBottom, &QSpinBox::valueChanged, this, &ChangeFontDlg::TrimsChanged);
}

int ChangeFontDlg::Run() { return exec() == QDialog::Accepted ? 1 : 2; }

int ChangeFontDlg::currentFace() const { return dlSysFont->currentData().toInt(); }

void ChangeFontDlg::selectFace(int face) { dlSysFont->setCurrentIndex(dlSysFont->findData(face)); }

void ChangeFontDlg::ClickResult(int slot) {
    m_sources.toggleResult(slot);
    PaintSlot(slot);
}

void ChangeFontDlg::ClickSystem(int slot) {
    m_sources.toggleSystem(slot, currentFace());
    PaintSlot(slot);
}

void ChangeFontDlg::Restore() {
    m_sources.restore();
    PaintAll();
}

void ChangeFontDlg::AddAll() {
    m_sources.addAll(currentFace());
    PaintAll();
}

void ChangeFontDlg::AddRtOnly() {
    m_sources.addDefined(currentFace(), m_record);
    PaintAll();
}

void ChangeFontDlg::TrimsChanged() {
    if (m_limiting)
        return;
    // Together the trims never exceed the height; each limit follows the other.
    m_limiting = true;
    const int height = m_record.characterHeight();
    eiTop->setMaximum(height - eiBottom->value());
    eiBottom->setMaximum(height - eiTop->value());
    m_limiting = false;
    m_green.clear();
    m_grey.clear();
    PaintAll();
}

QImage ChangeFontDlg::CurrentGlyph(int slot, const QColor& ink) {
    const QImage white = m_glyphs.glyph(currentFace(), slot, eiTop->value(), eiBottom->value());
    if (ink == White)
        return white;
    QList<QImage>& cache = ink == Green ? m_green : m_grey;
    if (cache.isEmpty())
        cache.resize(FontSourceTable::Slots);
    if (cache[slot].isNull() && !white.isNull())
        cache[slot] = GlyphRenderer::Tint(white, ink);
    return cache[slot];
}

void ChangeFontDlg::PaintSlot(int slot) {
    const int source = m_sources.at(slot);
    const int face = currentFace();
    if (source == FontSourceTable::Dropped) {
        fcAct->Set(slot, m_red[slot]);
        fcSys->Set(slot, CurrentGlyph(slot, Grey));
    } else if (source == FontSourceTable::Kept) {
        fcAct->Set(slot, m_white[slot]);
        fcSys->Set(slot, CurrentGlyph(slot, White));
    } else if (source == face) {
        fcAct->Set(slot, CurrentGlyph(slot, White));
        fcSys->Set(slot, CurrentGlyph(slot, Green));
    } else {
        fcAct->Set(slot, m_glyphs.glyph(source, slot, eiTop->value(), eiBottom->value()));
        fcSys->Set(slot, CurrentGlyph(slot, White));
    }
}

void ChangeFontDlg::PaintAll() {
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot)
        PaintSlot(slot);
}

void ChangeFontDlg::Ok() {
    QList<QImage> glyphs;
    for (int slot = 0; slot < FontSourceTable::Slots; ++slot)
        glyphs.append(fcAct->Get(slot));
    int refitted = 0;
    m_strip = FontRebuild::AssembleStrip(m_record, glyphs, m_sources, &refitted);
    if (refitted > 0)
        QMessageBox::information(this, windowTitle(), QStringLiteral("Height is different"));
    accept();
}
