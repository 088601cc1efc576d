/*
 * Shows a one-line text editor over a caller-owned QString and copies the field's text back into
 * it only when the dialog is accepted.
 */
#include "catalog/gui/ModifyTxtDlg.h"
#include "ui_ModifyTxt.h"

#include <QRegularExpressionValidator>

ModifyTxtDlg::ModifyTxtDlg(QString& value, const QString& label, int maxLength, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModifyTxt>()), m_value(value) {
    ui->setupUi(this);
    setWindowTitle(label);
    ui->stLabel->setText(label);
    // A negative limit becomes 0 rather than reaching the field.
    ui->esVal->setMaxLength(qMax(0, maxLength));
    // The record stores single bytes: only characters that fit in one.
    ui->esVal->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x{1}-\\x{FF}]*")), ui->esVal));
    ui->esVal->setText(value);
    // Selected so that the first keystroke replaces the whole old value.
    ui->esVal->selectAll();
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModifyTxtDlg::~ModifyTxtDlg() = default;

int ModifyTxtDlg::Run() {
    if (exec() != QDialog::Accepted)
        return 2;
    m_value = ui->esVal->text();
    return 1;
}
