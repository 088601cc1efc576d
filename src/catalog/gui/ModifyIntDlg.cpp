/*
 * Edits the caller's int in a spin box. The range is set through SetRange. accept refuses a typed
 * number outside the range and keeps the dialog open. Run copies the box's value to the caller
 * only on OK.
 */
#include "catalog/gui/ModifyIntDlg.h"
#include "ui_ModifyInt.h"

#include <QMessageBox>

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

void ModifyIntDlg::SetRange(const FieldRange& range) {
    ui->eiVal->setFieldRange(range);
    ui->eiVal->selectAll();
}

void ModifyIntDlg::accept() {
    const std::optional<qint64> typed = ui->eiVal->typedNumber();
    const FieldRange& range = ui->eiVal->fieldRange();
    // Text that is not a number passes here, and Run then falls back to the last valid value.
    if (typed && !range.Contains(*typed)) {
        QMessageBox::information(this, windowTitle(),
                                 range.Refusal(ui->eiVal->text().trimmed(), ui->stLabel->text().chopped(2)));
        // Focus goes back to the box so the number can be corrected.
        ui->eiVal->setFocus();
        return;
    }
    QDialog::accept();
}

int ModifyIntDlg::Run() {
    if (exec() != QDialog::Accepted)
        return 2;
    // Text that is not a number leaves the last valid value, never a guess.
    ui->eiVal->interpretText();
    // m_value is written only after OK, and Cancel returns 2 with the caller's value untouched.
    m_value = ui->eiVal->value();
    return 1;
}
