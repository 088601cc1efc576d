#pragma once
#include "check/TextsCheck.h"

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class TextsReport;
}
class ViewHost;

// What the texts check found, one line each as the command line prints it:
// the characters each FONT element cannot draw, the fixed texts wider than
// their widget, the notes. Double click (or Enter) goes to the text or the
// widget in the main window. Modeless, so the user can mend one finding and
// check again; adding characters from a desktop font checks again by itself.
class TextsReportDlg : public QDialog {
    Q_OBJECT
  public:
    TextsReportDlg(ViewHost& host, QWidget* parent = nullptr);
    ~TextsReportDlg() override;

    // Opens the report on the host's database (deleted on close).
    static TextsReportDlg* Show(ViewHost& host, QWidget* parent);

    // Runs the check again and lists what it finds.
    void Recheck();
    // Selects the text or widget of line `row` in the main window.
    void GoTo(int row);
    // Asks for a desktop font and adds the missing characters from it.
    void Fill();
    const TextsCheck::Report& report() const { return m_report; }

  private:
    // The element a line of the report is about; none for a note.
    struct Target {
        QByteArray sectionName;
        int element = -1;
    };

    std::unique_ptr<Ui::TextsReport> ui;
    ViewHost& m_host;
    TextsCheck::Report m_report;
    QList<Target> m_targets;
};
