#pragma once
#include <QColor>
#include <QDialog>
#include <memory>

namespace Ui {
class ModifyCol;
}
class ColourSelector;

// Edits one colour the caller owns (an invalid QColor is "no colour").
// Run() returns 1 for OK (the colour is written back) and 2 for Cancel or
// the close box.
class ModifyColDlg : public QDialog {
    Q_OBJECT
  public:
    ModifyColDlg(QColor& value, const QString& title, QWidget* parent = nullptr);
    ~ModifyColDlg() override;

    int Run();
    ColourSelector* selector() const { return m_selector; }

  private:
    std::unique_ptr<Ui::ModifyCol> ui;
    QColor& m_value;
    ColourSelector* m_selector = nullptr;
};
