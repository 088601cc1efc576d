/*
 * Composes the main page background from a cropped picture, a chosen decoration and its colour,
 * and writes the result. Before any picture is loaded, the source is the page the database holds,
 * so the preview starts from the current page. If the tool reports the page as unusable, Load, the
 * decoration list and OK are disabled and the tool's refusal is shown under the missing elements.
 * A crop edit, a new decoration or a new colour composes the page again; OK composes it once more
 * and stores it.
 */
#include "tools/gui/MainPageBkgDlg.h"

#include "tools/ToolPicture.h"
#include "ui_MainPageBkg.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

MainPageBkgDlg::MainPageBkgDlg(GraphicDB& db, QWidget* parent)
    : ToolDialog(db, parent), m_ui(std::make_unique<Ui::MainPageBkg>()), m_tool(db) {
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tool : Main Page Background"));
    // The crop fields cover the whole current page but stay disabled until a picture is loaded.
    m_source = m_tool.currentPage();
    cropFields().set({0, 0, m_source.width(), m_source.height()});
    for (const auto& [key, text] : MainPageCompose::Decorations())
        m_ui->dlFrame->addItem(text, key);
    m_ui->dlFrame->setCurrentIndex(0);
    // Paints the swatch for the starting colour; setColour ignores an invalid colour.
    setColour(m_colour);
    showMissing(m_ui->lbMissing, m_tool.missing());
    if (!m_tool.usable()) {
        // Beside the disabled Load and OK: why they cannot be used.
        const QString missing = m_ui->lbMissing->text();
        // With nothing missing the label shows only the refusal; otherwise the refusal follows the
        // missing elements on a new line.
        m_ui->lbMissing->setText(missing.isEmpty() ? m_tool.refusal() : missing + u'\n' + m_tool.refusal());
        m_ui->lbMissing->setVisible(true);
    }

    connect(m_ui->btLoad, &QPushButton::clicked, this, &MainPageBkgDlg::load);
    connect(m_ui->btOK, &QPushButton::clicked, this, &MainPageBkgDlg::StoreMainPage);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->dlFrame, &QComboBox::currentIndexChanged, this, &MainPageBkgDlg::decorationChanged);
    connect(m_ui->ccCol, &QPushButton::clicked, this, &MainPageBkgDlg::chooseColour);
    onChange(cropFields().all(), [this] { ComposeMainPage(); });

    // The first decoration is selected before decorationChanged is connected, so the colour button
    // is disabled here directly.
    m_ui->ccCol->setEnabled(false);
    cropFields().setEnabled(false);
    // A page the database does not hold completely cannot be composed or written.
    m_ui->btLoad->setEnabled(m_tool.usable());
    m_ui->dlFrame->setEnabled(m_tool.usable());
    m_ui->btOK->setEnabled(m_tool.usable());
    ComposeMainPage();
}

MainPageBkgDlg::~MainPageBkgDlg() = default;

ToolDialog::CropFields MainPageBkgDlg::cropFields() const {
    return {m_ui->xSI, m_ui->ySI, m_ui->cxSI, m_ui->cySI};
}

void MainPageBkgDlg::setColour(const QColor& colour) {
    if (!colour.isValid())
        return; // the decoration always has a colour
    m_colour = colour;
    QPixmap swatch(32, 14);
    swatch.fill(m_colour);
    m_ui->ccCol->setIcon(QIcon(swatch));
    m_ui->ccCol->setIconSize(swatch.size());
    m_ui->ccCol->setText(m_colour.name().toUpper());
}

void MainPageBkgDlg::load() {
    if (!loadToolPicture(QStringLiteral("Select Main Page Background Image"), false, m_source))
        return;
    cropFields().set({0, 0, m_source.width(), m_source.height()});
    cropFields().setEnabled(true);
    ComposeMainPage();
}

void MainPageBkgDlg::decorationChanged() {
    // Decoration key 0 takes no colour, so the colour button is disabled for it.
    m_ui->ccCol->setEnabled(m_ui->dlFrame->currentData().toInt() != 0);
    ComposeMainPage();
}

void MainPageBkgDlg::chooseColour() {
    const QColor chosen =
        QColorDialog::getColor(m_colour, this, m_ui->ccCol->toolTip(), QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog returns an invalid colour; the current colour stays.
    if (!chosen.isValid())
        return;
    setColour(chosen);
    ComposeMainPage();
}

void MainPageBkgDlg::ComposeMainPage() {
    // An unusable page leaves the preview blank and m_composed unchanged.
    if (!m_tool.usable()) {
        showFitted(m_ui->icPreview, QImage(), Qt::black);
        return;
    }
    // Crop edits arrive here through onChange, so each edit crops the source again.
    const QImage crop = clampCrop(cropFields(), m_source, true);
    m_composed =
        MainPageCompose::Compose(crop, m_tool.geometry(), m_ui->dlFrame->currentData().toInt(), m_colour);
    showFitted(m_ui->icPreview, m_composed, Qt::black);
}

void MainPageBkgDlg::StoreMainPage() {
    // Composing again makes the stored page match the fields as they are now, and the dialog
    // closes whether or not every write succeeded.
    ComposeMainPage();
    // What could be written stays written (one undo step); the rest is named.
    store(m_tool.Writes(m_composed), QStringLiteral("Main page background"));
    accept();
}
