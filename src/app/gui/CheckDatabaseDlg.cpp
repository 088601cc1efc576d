/*
 * Lists integrity-check problems in a table and turns a chosen row into a selection in the main
 * window through ViewHost. The constructor builds the form, wires Close and row activation, then
 * fills the table from the dialog's own copy of the problems, which GoTo reads by row index. Show
 * is the entry point, and it skips the dialog for an empty list.
 */
#include "app/gui/CheckDatabaseDlg.h"
#include "gui/ViewDialogs.h"
#include "gui/ViewHost.h"
#include "ui_CheckDatabase.h"

#include <QHeaderView>
#include <QPushButton>

CheckDatabaseDlg::CheckDatabaseDlg(ViewHost& host, const QList<CheckReport::Problem>& problems,
                                   QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CheckDatabase>()), m_host(host), m_problems(problems) {
    ui->setupUi(this);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->acProblems, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { GoTo(index.row()); });
    Fill();
}

CheckDatabaseDlg::~CheckDatabaseDlg() = default;

void CheckDatabaseDlg::Fill() {
    // Exactly one problem reads "1 problem found."; any other count uses the plural form.
    ui->lbSummary->setText(m_problems.size() == 1
                               ? QStringLiteral("1 problem found.")
                               : QStringLiteral("%1 problems found.").arg(m_problems.size()));
    ui->acProblems->setRowCount(int(m_problems.size()));
    for (int row = 0; row < m_problems.size(); ++row) {
        const CheckReport::Problem& p = m_problems[row];
        // A negative section marks a problem of the whole file and a negative element a problem of
        // a section; element numbers show as four upper-case hex digits, so 26 reads 001A.
        const QString section = p.section < 0 ? QStringLiteral("(file)") : QString::fromLatin1(p.sectionName);
        const QString element = p.element < 0 ? QString() : QString::asprintf("%04X", p.element);
        ui->acProblems->setItem(row, 0, new QTableWidgetItem(section));
        ui->acProblems->setItem(row, 1, new QTableWidgetItem(element));
        ui->acProblems->setItem(row, 2, new QTableWidgetItem(p.what));
    }
    ui->acProblems->resizeColumnsToContents();
    ui->acProblems->horizontalHeader()->setStretchLastSection(true);
}

void CheckDatabaseDlg::GoTo(int row) {
    // File-level rows have nothing to select, so activating them does nothing.
    if (row < 0 || row >= m_problems.size() || m_problems[row].section < 0)
        return;
    const CheckReport::Problem& p = m_problems[row];
    if (p.element < 0)
        m_host.SelectSectionNode(p.sectionName);
    else
        m_host.SelectElementNode(p.sectionName, p.element);
}

CheckDatabaseDlg* CheckDatabaseDlg::Show(ViewHost& host, const QList<CheckReport::Problem>& problems,
                                         QWidget* parent) {
    if (problems.isEmpty()) {
        ViewDialogs::Message(host, QStringLiteral("No problems found."));
        return nullptr;
    }
    auto* dialog = new CheckDatabaseDlg(host, problems, parent);
    // With WA_DeleteOnClose, closing deletes the dialog, so the returned pointer is valid only
    // until the user closes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}
