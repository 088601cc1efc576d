#pragma once
#include <QString>

class QUndoStack;

// Groups the database changes of one user action into one undo step. A step
// that changed nothing leaves no entry; a discarded step is rolled back.
class HistoryStep {
  public:
    HistoryStep(QUndoStack* history, const QString& text);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    // Ends the step, keeping its changes.
    void finish();
    // Ends the step and undoes its changes, leaving no entry behind.
    void discard();

  private:
    void end(bool keep);

    QUndoStack* m_history;
    int m_before;
    bool m_open = true;
};
