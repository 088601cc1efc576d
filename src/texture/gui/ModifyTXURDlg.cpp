/*
 * Edits one texture element by decoding it, letting the user pick storage type, size, resize
 * method and fill colour, and showing the fitted result beside the current picture. Every control
 * change runs Update. Update asks TextureModify for the size the chosen type allows, refits the
 * source picture into m_new, describes what the change does to image entries cut from the texture,
 * and repaints both previews. m_updating and the signal blockers stop Update from re-entering
 * itself while it writes the size fields. Accept hands the final choice to TextureModify::Apply
 * and writes the caller's element only when Apply returns one.
 */
#include "texture/gui/ModifyTXURDlg.h"
#include "gui/ZoomPictureView.h"
#include "texture/PictureFit.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureModify.h"
#include "texture/TxurHeader.h"
#include "ui_ModifyTXUR.h"

#include <QMessageBox>
#include <QSignalBlocker>

namespace {
// The seven storage types in the order users know them from.
const uint32_t TypeOrder[] = {TextureBmp32, TextureBmp8_3, TextureBmp8_4, TextureDxt1A,
                              TextureDxt1B, TextureDxt2,   TextureDxt5};

// Pads each dimension to three characters, so 64 by 32 gives "Actual [ 64x 32]".
QString SizeCaption(const char* name, QSize size) {
    return QString::asprintf("%s [%3d%c%3d]", name, size.width(), 'x', size.height());
}
} // namespace

ModifyTXURDlg::ModifyTXURDlg(QByteArray& element, const QByteArray& sectionName, const QImage& source,
                             const QString& title, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModifyTXUR>()), m_element(element),
      m_sectionName(sectionName) {
    ui->setupUi(this);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Modify TXUR") : title);
    const auto header = TxurHeader::FromElement(element);
    // Without a readable header the fields start at 1 by 1, and type 0 goes to FillLists, which
    // selects it only if it is one of the listed codes.
    const QSize size = header ? QSize(header->width, header->height) : QSize(1, 1);
    FillLists(header ? header->type : 0);
    ui->cpFill->setColour(QColor());
    ui->cpPrevBkg->setColour(Qt::black);
    // AskedSize returns this stored size until the user edits a size field.
    m_currentSize = size;
    // A stored size beyond the limits for new sizes is shown as it is, not clamped.
    ui->eiW->setMaximum(std::max(ui->eiW->maximum(), size.width()));
    ui->eiH->setMaximum(std::max(ui->eiH->maximum(), size.height()));
    // These writes come before the connections below, so they do not mark the size as typed.
    ui->eiW->setValue(size.width());
    ui->eiH->setValue(size.height());
    ui->lbActual->setTitle(SizeCaption("Actual", size));
    // Both pictures start as the decoded texture; Update replaces m_new with the fitted one.
    m_actual = m_new = TextureDecoder::DecodeTexture(element);
    // A null picture or one with an empty size counts as no outside picture, and the texture
    // itself becomes the source.
    m_outsidePicture = !source.isNull() && !source.size().isEmpty();
    m_source = m_outsidePicture ? source : m_actual;
    ui->spImage->setSizes({5000, 5000});
    // Run once before any connection, so the size, the OK button and both previews are set before
    // the dialog shows.
    Update();

    const auto update = [this] { Update(); };
    connect(ui->dlType, &QComboBox::currentIndexChanged, this, update);
    // After any width or height edit, AskedSize reads the fields for the rest of the dialog's
    // life.
    const auto typed = [this] {
        m_sizeTyped = true;
        Update();
    };
    connect(ui->eiW, &QSpinBox::valueChanged, this, typed);
    connect(ui->eiH, &QSpinBox::valueChanged, this, typed);
    connect(ui->dlMethod, &QComboBox::currentIndexChanged, this, update);
    connect(ui->cpFill, &ColourPusher::colourChanged, this, update);
    // Background and checker changes only repaint the previews; they do not refit the picture.
    connect(ui->cpPrevBkg, &ColourPusher::colourChanged, this, [this] { ShowPreviews(); });
    connect(ui->oChecker, &QCheckBox::toggled, this, [this] { ShowPreviews(); });
    // OK goes through Accept rather than accept, so the dialog closes only when Apply succeeds.
    connect(ui->btOk, &QPushButton::clicked, this, &ModifyTXURDlg::Accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModifyTXURDlg::~ModifyTXURDlg() = default;

void ModifyTXURDlg::FillLists(uint32_t type) {
    for (uint32_t code : TypeOrder)
        ui->dlType->addItem(TextureTypes::Name(code), code);
    // A type the editor cannot store preselects nothing: the user must choose one.
    ui->dlType->setCurrentIndex(ui->dlType->findData(type));
    for (const ResizeMethod& method : ResizeMethod::All())
        ui->dlMethod->addItem(method.text, method.key);
    // Preselects the method with key 1; if no method has that key, findData gives -1 and nothing
    // is selected.
    ui->dlMethod->setCurrentIndex(ui->dlMethod->findData(1));
}

uint32_t ModifyTXURDlg::ChosenType() const {
    // With no selection this returns 0 instead of reading the data of a missing item.
    return ui->dlType->currentIndex() < 0 ? 0 : ui->dlType->currentData().toUInt();
}

int ModifyTXURDlg::Run() {
    // Every other way out, such as Cancel, Escape or closing the window, gives 2.
    return exec() == QDialog::Accepted ? 1 : 2;
}

void ModifyTXURDlg::Update() {
    if (m_updating)
        return;
    m_updating = true;
    QSize size = AskedSize();
    if (const uint32_t type = ChosenType(); TextureTypes::IsKnown(type)) {
        // The chosen type may change the asked size. The result is written back with the fields'
        // signals blocked, so the write neither sets m_sizeTyped nor starts a second Update.
        size = TextureModify::TargetSize(type, size, m_currentSize, m_sectionName);
        const QSignalBlocker blockW(ui->eiW), blockH(ui->eiH);
        ui->eiW->setValue(size.width());
        ui->eiH->setValue(size.height());
    }
    m_new =
        TextureModify::FitPicture(m_source, size, ui->dlMethod->currentData().toInt(), ui->cpFill->colour());
    // An outside picture is described by its own size, the texture itself by the result's.
    const QSize shown = m_outsidePicture ? m_source.size() : m_new.size();
    ui->lbNew->setTitle(SizeCaption("New", shown));
    // With an unknown type, the size step above is skipped and OK stays disabled.
    ui->btOk->setEnabled(TextureTypes::IsKnown(ChosenType()));
    ShowEffect(size);
    ShowPreviews();
    m_updating = false;
}

void ModifyTXURDlg::setTextureUses(const QList<TextureUse>& uses) {
    m_uses = uses;
    // The effect text depends on the uses, so it is recomputed at once.
    Update();
}

// The size the user asked for: the texture's own until a field is changed.
QSize ModifyTXURDlg::AskedSize() const {
    if (!m_sizeTyped)
        return m_currentSize;
    // A field at zero or below still asks for at least 1 in that dimension.
    return QSize(std::max(1, ui->eiW->value()), std::max(1, ui->eiH->value()));
}

void ModifyTXURDlg::ShowEffect(QSize size) {
    const QString text = TextureModify::DescribeEffect(TextureModify::SizeChangeEffects(
        m_uses, m_currentSize, size, ui->dlMethod->currentData().toInt(), m_outsidePicture));
    ui->stImages->setText(text);
    // An empty description hides the label entirely.
    ui->stImages->setVisible(!text.isEmpty());
}

void ModifyTXURDlg::ShowPreviews() {
    // The whole pane around a preview shows the chosen background, not the
    // dialog's grey; each pane zooms in place (Ctrl+wheel, Ctrl++, fit, 1:1).
    for (ZoomPictureView* pane : {ui->icNew, ui->icActual}) {
        pane->setBackground(ui->cpPrevBkg->colour());
        pane->setChecker(ui->oChecker->isChecked());
    }
    ui->icNew->setPicture(m_new);
    ui->icActual->setPicture(m_actual);
}

void ModifyTXURDlg::Accept() {
    // Brings the fields and m_new up to date with the controls before they are read into the
    // choice.
    Update();
    TextureModifyChoice choice;
    choice.type = ChosenType();
    choice.size = AskedSize();
    choice.method = ui->dlMethod->currentData().toInt();
    choice.fill = ui->cpFill->colour();
    // The texture itself is refitted from its stored colour, not from the preview's premultiplied copy.
    const auto element =
        TextureModify::Apply(m_element, m_sectionName, m_outsidePicture ? m_source : QImage(), choice);
    // On failure the dialog stays open and the caller's element is not touched.
    if (!element) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("The texture cannot be stored in this type."));
        return;
    }
    // The only place the caller's element is replaced, just before the dialog closes as accepted.
    m_element = *element;
    accept();
}
