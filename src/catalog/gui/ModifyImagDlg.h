#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class ModifyImag;
}
class GraphicDB;

// Chooses an image element (an index in the "IMAG" section) for a field the
// caller owns. Only non-empty images are listed, each under its own index.
// Run() returns 1 for OK and 2 for Cancel or the close box; OK with no entry
// chosen keeps the caller's value.
class ModifyImagDlg : public QDialog {
    Q_OBJECT
  public:
    ModifyImagDlg(const GraphicDB& db, int& value, const QString& label, QWidget* parent = nullptr);
    ~ModifyImagDlg() override;

    int Run();

  private:
    std::unique_ptr<Ui::ModifyImag> ui;
    int& m_value;
};
