#pragma once
#include "db/CheckReport.h"

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class CheckDatabase;
}
class ViewHost;

// The problems the integrity check found, one row each; double click (or
// Enter) on a row goes to its element in the main window. Modeless, so the
// user can fix one problem and come back for the next.
class CheckDatabaseDlg : public QDialog {
    Q_OBJECT
  public:
    CheckDatabaseDlg(ViewHost& host, const QList<CheckReport::Problem>& problems, QWidget* parent = nullptr);
    ~CheckDatabaseDlg() override;

    // Runs nothing itself: shows "No problems found." for an empty list,
    // else opens the dialog (deleted on close) and returns it.
    static CheckDatabaseDlg* Show(ViewHost& host, const QList<CheckReport::Problem>& problems,
                                  QWidget* parent);

    // Selects the element (or section) of row `row` in the main window.
    void GoTo(int row);

  private:
    void Fill();

    std::unique_ptr<Ui::CheckDatabase> ui;
    ViewHost& m_host;
    QList<CheckReport::Problem> m_problems;
};
