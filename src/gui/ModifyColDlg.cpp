/*
 * Edits a caller's colour in a ColourSelector laid over the ModifyCol form. The colour is held by
 * reference, preset into the selector, and written back only when Run() sees OK.
 */
#include "gui/ModifyColDlg.h"
#include "gui/ColourSelector.h"
#include "ui_ModifyCol.h"

ModifyColDlg::ModifyColDlg(QColor& value, const QString& title, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModifyCol>()), m_value(value) {
    ui->setupUi(this);
    setWindowTitle(title);
    m_selector = new ColourSelector(this);
    constexpr int Margin = 28;
    constexpr int BottomMargin = 72;
    // The geometry is worked out from the size setupUi gave the dialog, so it has to come after
    // setupUi.
    m_selector->setGeometry(Margin, Margin, width() - 2 * Margin, height() - Margin - BottomMargin);
    m_selector->setColour(value);
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModifyColDlg::~ModifyColDlg() = default;

int ModifyColDlg::Run() {
    if (exec() != QDialog::Accepted)
        return 2;
    m_value = m_selector->colour();
    return 1;
}
