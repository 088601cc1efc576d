/*
 * Fills a combo box with the non-empty images and stores each image's index as item data. The
 * entry holding the caller's value is preselected. Run writes the chosen index back to the
 * caller's int only on OK.
 */
#include "catalog/gui/ModifyImagDlg.h"
#include "catalog/ImageChoices.h"
#include "ui_ModifyImag.h"

ModifyImagDlg::ModifyImagDlg(const GraphicDB& db, int& value, const QString& label, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModifyImag>()), m_value(value) {
    ui->setupUi(this);
    setWindowTitle(label);
    ui->stLabel->setText(label);
    for (const ImageChoices::Choice& choice : ImageChoices::List(db))
        ui->dlVal->addItem(choice.text, choice.index);
    // findData returns -1 for a value no image has, which leaves nothing selected.
    ui->dlVal->setCurrentIndex(ui->dlVal->findData(value));
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModifyImagDlg::~ModifyImagDlg() = default;

int ModifyImagDlg::Run() {
    if (exec() != QDialog::Accepted)
        return 2;
    // If nothing is selected, OK keeps the caller's value.
    if (ui->dlVal->currentIndex() >= 0)
        m_value = ui->dlVal->currentData().toInt();
    return 1;
}
