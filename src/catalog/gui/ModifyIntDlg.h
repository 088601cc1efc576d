#pragma once
#include "catalog/FieldRange.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ModifyInt;
}

// Edits one integer the caller owns; the label is the window title and the
// text beside the field. Run() returns 1 for OK (the value is written back)
// and 2 for Cancel or the close box (the value is left alone).
class ModifyIntDlg : public QDialog {
    Q_OBJECT
  public:
    ModifyIntDlg(int& value, const QString& label, QWidget* parent = nullptr);
    ~ModifyIntDlg() override;

    // Shows and reads the value in the range's base and refuses, with a
    // message naming the range, a number the field cannot hold.
    void SetRange(const FieldRange& range);
    int Run();

    void accept() override;

  private:
    std::unique_ptr<Ui::ModifyInt> ui;
    int& m_value;
};
