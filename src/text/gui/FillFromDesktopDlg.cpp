/*
 * Dialog that runs FontFill with the chosen desktop family, FONT element and trim rows. Each
 * choice change runs the fill on a throwaway database that holds only the FONT and BFNT sections.
 * The glyphs that run would add are drawn as a preview and summarised as text. Accepting runs the
 * same fill on the real database and keeps a one-line outcome. The texts are always the stored
 * TEXT elements of that database.
 */
#include "text/gui/FillFromDesktopDlg.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "font/BfntRecord.h"
#include "font/FontFaces.h"
#include "font/TextLayout.h"
#include "text/TextSection.h"
#include "ui_FillFromDesktop.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {
// Also the vertical gap between preview rows.
constexpr int Gap = 2; // texels between the glyphs of the preview

// QMap values come in ascending element order.
QList<QString> Texts(const GraphicDB& db) {
    return TextSection::StoredTexts(db).values();
}

// Joins the TextLayout names of the codes, comma-separated, for the result text.
QString Names(const QList<char16_t>& codes) {
    QStringList names;
    for (char16_t code : codes)
        names.append(TextLayout::Name(code));
    return names.join(QStringLiteral(", "));
}
} // namespace

// The combo, spin boxes and buttons come from the generated UI; each choice change re-runs the
// preview.
FillFromDesktopDlg::FillFromDesktopDlg(GraphicDB& db, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FillFromDesktop>()), m_db(db) {
    ui->setupUi(this);
    ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Add"));
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const FontFaces faces;
    ui->cbFamily->addItems(faces.families());
    // The combo index is one less than defaultFace().
    ui->cbFamily->setCurrentIndex(faces.defaultFace() - 1);
    // Item data -1 stands for every FONT element; other items carry the element index.
    ui->cbFont->addItem(QStringLiteral("Every FONT element"), -1);
    const int fontSection = db.FindSection("FONT");
    // Only elements that exist are listed; without a FONT section just the "every" item stays.
    for (int i = 0; fontSection >= 0 && i < db.GetElementCount(fontSection); ++i)
        if (db.HasElement(fontSection, i))
            ui->cbFont->addItem(QString::asprintf("FONT_%04X", i), i);
    ui->zvAdded->setChecker(false);
    ui->zvAdded->setBackground(Qt::white);
    connect(ui->cbFamily, &QComboBox::currentIndexChanged, this, &FillFromDesktopDlg::updatePreview);
    connect(ui->cbFont, &QComboBox::currentIndexChanged, this, &FillFromDesktopDlg::updatePreview);
    connect(ui->sbTop, &QSpinBox::valueChanged, this, &FillFromDesktopDlg::updatePreview);
    connect(ui->sbBottom, &QSpinBox::valueChanged, this, &FillFromDesktopDlg::updatePreview);
    // Builds the first preview so the OK state and result text match the initial choices.
    updatePreview();
}

FillFromDesktopDlg::~FillFromDesktopDlg() = default;

FontFill::Options FillFromDesktopDlg::options() const {
    FontFill::Options options;
    options.family = ui->cbFamily->currentText();
    // -1 for the "every FONT element" item.
    options.font = ui->cbFont->currentData().toInt();
    options.top = ui->sbTop->value();
    options.bottom = ui->sbBottom->value();
    return options;
}

QImage FillFromDesktopDlg::preview() const {
    return ui->zvAdded->picture();
}

// Copies the FONT and BFNT sections of m_db, under their stored names and with m_db's header, into
// a new container. It then loads that container into `copy`. A missing section is skipped. Success
// is LoadBytes returning 0.
bool FillFromDesktopDlg::TryOn(GraphicDB& copy, QByteArray& bytes) const {
    QList<DbSection> sections;
    for (const char* code : {"FONT", "BFNT"}) {
        const int s = m_db.FindSection(code);
        if (s < 0)
            continue;
        DbSection section;
        section.name = m_db.GetSectionStoredName(s);
        for (int e = 0; e < m_db.GetElementCount(s); ++e)
            section.elements.append(m_db.GetElement(s, e));
        sections.append(section);
    }
    bytes = ContainerFormat::Write(m_db.GetHeader(), sections, false);
    return copy.LoadBytes(bytes, false) == 0;
}

// The fill tried on a copy: the preview shows exactly what OK would add.
void FillFromDesktopDlg::updatePreview() {
    GraphicDB copy;
    QByteArray bytes;
    FontFill::Result result;
    QString error;
    QPushButton* ok = ui->buttons->button(QDialogButtonBox::Ok);
    // The fill runs on the copy, so m_db stays untouched while previewing. When TryOn fails,
    // `error` is still empty and the generic message is shown.
    if (!TryOn(copy, bytes) || !FontFill::Run(copy, Texts(m_db), options(), result, error)) {
        ui->zvAdded->setPicture({});
        ui->lbResult->setText(error.isEmpty() ? QStringLiteral("The base fonts cannot be read.") : error);
        ok->setEnabled(false);
        return;
    }
    // result.added maps a BFNT element index to the character codes added to it.
    const int bfnt = copy.FindSection("BFNT");
    QList<QList<QImage>> rows;
    int width = 0;
    int height = 0;
    for (auto it = result.added.cbegin(); it != result.added.cend(); ++it) {
        const BfntRecord record(copy.GetElement(bfnt, it.key()));
        QList<QImage> glyphs;
        int rowWidth = 0;
        for (char16_t code : it.value()) {
            // Only the low byte of a code picks the glyph inside the base font.
            glyphs.append(record.decodeGlyph(code & 0xFF, Qt::black));
            rowWidth += glyphs.last().width() + Gap;
        }
        // The picture is as wide as the widest row. Its height adds each font's character height
        // plus Gap.
        width = qMax(width, rowWidth);
        height += record.characterHeight() + Gap;
        rows.append(glyphs);
    }
    QImage picture;
    // When nothing was added, both sizes stay 0 and an empty picture is shown.
    if (width > 0 && height > 0) {
        picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        int y = 0;
        for (const QList<QImage>& glyphs : rows) {
            int x = 0;
            int rowHeight = 0;
            for (const QImage& glyph : glyphs) {
                // Within a row, each glyph's own width and height set where the next glyph and the
                // next row start.
                painter.drawImage(x, y, glyph);
                x += glyph.width() + Gap;
                rowHeight = qMax(rowHeight, glyph.height());
            }
            y += rowHeight + Gap;
        }
    }
    ui->zvAdded->setPicture(picture);
    ui->lbResult->setText(Describe(result));
    // Add is enabled only when the fill would add at least one character.
    ok->setEnabled(!result.added.isEmpty());
}

QString FillFromDesktopDlg::Describe(const FontFill::Result& result) {
    QStringList lines;
    for (auto it = result.added.cbegin(); it != result.added.cend(); ++it)
        lines.append(QString::asprintf("BFNT %04X gains ", it.key()) + Names(it.value()));
    if (result.added.isEmpty())
        lines.append(QStringLiteral("No base font gains a character."));
    if (!result.unmapped.isEmpty())
        lines.append(QStringLiteral("On pages no FONT block maps (not added): ") + Names(result.unmapped));
    if (!result.undrawn.isEmpty())
        lines.append(QStringLiteral("The desktop font draws nothing for: ") + Names(result.undrawn));
    // The refused lines from the fill are appended as they are.
    lines.append(result.refused);
    return lines.join(u'\n');
}

// Runs the fill on the real database. On failure the warning is shown and the dialog stays open.
void FillFromDesktopDlg::accept() {
    FontFill::Result result;
    QString error;
    if (!FontFill::Run(m_db, Texts(m_db), options(), result, error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    int added = 0;
    // Sums the codes over all base fonts; two fonts gaining 3 and 2 give 5.
    for (const QList<char16_t>& codes : result.added)
        added += int(codes.size());
    // With that example the text reads "Added 5 character(s) from <family> to 2 base font(s)".
    m_outcome = QStringLiteral("Added %1 character(s) from %2 to %3 base font(s)")
                    .arg(added)
                    .arg(options().family)
                    .arg(result.added.size());
    QDialog::accept();
}
