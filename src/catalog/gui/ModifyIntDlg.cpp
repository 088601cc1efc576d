#include "catalog/gui/ModifyIntDlg.h"
#include "ui_ModifyInt.h"

ModifyIntDlg::ModifyIntDlg(int& value, const QString& label, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModifyInt>()), m_value(value) {
    ui->setupUi(this);
    setWindowTitle(label);
    ui->stLabel->setText(label);
    ui->eiVal->setValue(value);
    ui->eiVal->selectAll();
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModifyIntDlg::~ModifyIntDlg() = default;

int ModifyIntDlg::Run() {
    if (exec() != QDialog::Accepted)
        return 2;
    // Text that is not a number leaves the last valid value, never a guess.
    ui->eiVal->interpretText();
    m_value = ui->eiVal->value();
    return 1;
}
