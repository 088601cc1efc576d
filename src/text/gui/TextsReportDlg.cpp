/*
 * Runs the texts check on the host's database, shows one line per finding and keeps a parallel
 * list of targets, so a row number leads to an element in the main window. Recheck rebuilds the
 * report, the targets and the list widget together, and GoTo reads the targets by row. The targets
 * must therefore follow the order in which TextsCheck::Lines prints. Rows past the last target are
 * notes: they are greyed and lead nowhere. Fill runs a modal fill dialog and then checks again.
 */
#include "text/gui/TextsReportDlg.h"
#include "db/GraphicDB.h"
#include "gui/ViewHost.h"
#include "text/gui/FillFromDesktopDlg.h"
#include "ui_TextsReport.h"

#include <QPushButton>

TextsReportDlg::TextsReportDlg(ViewHost& host, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TextsReport>()), m_host(host) {
    ui->setupUi(this);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->acFindings, &QListWidget::activated, this,
            [this](const QModelIndex& index) { GoTo(index.row()); });
    connect(ui->btRecheck, &QPushButton::clicked, this, &TextsReportDlg::Recheck);
    connect(ui->btFill, &QPushButton::clicked, this, &TextsReportDlg::Fill);
    // Checking in the constructor means the dialog opens already filled.
    Recheck();
}

TextsReportDlg::~TextsReportDlg() = default;

TextsReportDlg* TextsReportDlg::Show(ViewHost& host, QWidget* parent) {
    auto* dialog = new TextsReportDlg(host, parent);
    // Qt deletes the dialog when it closes, so the returned pointer is only good while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void TextsReportDlg::Recheck() {
    const GraphicDB& db = m_host.database();
    m_report = TextsCheck::Run(db);
    // The targets follow the order of the lines: per text its undrawable
    // line and a line per FONT element, then the widgets, then the notes.
    m_targets.clear();
    const int textSection = db.FindSection("TEXT");
    const QByteArray textName = textSection >= 0 ? db.GetSectionName(textSection) : QByteArray();
    int missing = 0;
    for (const TextsCheck::TextFinding& finding : m_report.texts) {
        // A text with two FONT findings that no element draws whole gives 3 lines, all aimed at
        // the same text.
        const int lines = int(finding.fonts.size()) + (finding.drawable ? 0 : 1);
        for (int i = 0; i < lines; ++i)
            m_targets.append({textName, finding.text});
        missing += finding.drawable ? 0 : 1;
    }
    for (const TextsCheck::WideText& wide : m_report.widgets)
        m_targets.append({wide.sectionName, wide.element});
    const QStringList lines = TextsCheck::Lines(m_report);
    ui->acFindings->clear();
    ui->acFindings->addItems(lines);
    // A long list of characters runs past the dialog's edge.
    for (int row = 0; row < lines.size(); ++row)
        ui->acFindings->item(row)->setToolTip(lines[row]);
    // Rows from m_targets.size() on are the notes.
    for (int row = int(m_targets.size()); row < lines.size(); ++row)
        ui->acFindings->item(row)->setForeground(palette().color(QPalette::PlaceholderText));
    ui->lbSummary->setText(
        m_report.passed()
            ? QStringLiteral(
                  "Every text can be drawn by some FONT element and every fixed text fits its widget.")
            : QStringLiteral(
                  "%1 text(s) some FONT element cannot draw (%2 that no FONT element draws whole), "
                  "%3 fixed text(s) wider than the widget. Widths are estimates.")
                  .arg(m_report.texts.size())
                  .arg(missing)
                  .arg(m_report.widgets.size()));
    // Filling only helps characters that are missing from texts, so the button is enabled only
    // when there are text findings.
    ui->btFill->setEnabled(!m_report.texts.isEmpty());
}

void TextsReportDlg::GoTo(int row) {
    // Text targets carry an empty section name when the database has no TEXT section, so those
    // rows are ignored like notes.
    if (row < 0 || row >= m_targets.size() || m_targets[row].sectionName.isEmpty())
        return;
    m_host.SelectElementNode(m_targets[row].sectionName, m_targets[row].element);
}

void TextsReportDlg::Fill() {
    FillFromDesktopDlg dialog(m_host.database(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_host.showStatus(dialog.outcome());
    // The fill may have added characters, so the findings are rebuilt.
    Recheck();
}
