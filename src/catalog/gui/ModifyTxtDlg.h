#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class ModifyTxt;
}

// Edits one short 8-bit text the caller owns, at most maxLength characters.
// Run() returns 1 for OK (the text is written back) and 2 for Cancel or the
// close box.
class ModifyTxtDlg : public QDialog {
    Q_OBJECT
  public:
    ModifyTxtDlg(QString& value, const QString& label, int maxLength, QWidget* parent = nullptr);
    ~ModifyTxtDlg() override;

    int Run();

  private:
    std::unique_ptr<Ui::ModifyTxt> ui;
    QString& m_value;
};
