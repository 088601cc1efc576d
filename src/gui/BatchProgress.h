#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QProgressDialog>
class QWidget;

// The progress window of every batch (texture import and export, raw data,
// fonts, tools). It is on screen only while the batch works: it opens at the
// first step (at once for more than a few items, otherwise once the work has
// taken a while) and closes the moment any other window opens (a question, a
// message, a file selector, an editor), so a window that waits for the user is
// never covered or blocked by it. The next step opens it again.
class BatchProgress : public QObject {
    Q_OBJECT
  public:
    BatchProgress(QWidget* parent, const QString& title, int count, bool cancellable = true);
    ~BatchProgress() override;
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // Before item number `done` (counting from 0): false once the user cancelled.
    bool Step(int done, const QString& text);
    bool cancelled() const { return m_cancelled; }
    // The progress window while it is open, null otherwise.
    QProgressDialog* dialog() const { return m_dialog; }

    // Items above which the window opens at the first step.
    static constexpr int ShowAtOnceAbove = 2;
    // Work time after which a short batch shows its window too.
    static constexpr int ShowAfterMs = 800;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();
    void close();

    QWidget* m_parent;
    QString m_title;
    QString m_text;
    int m_count;
    int m_done = 0;
    bool m_cancellable;
    bool m_cancelled = false;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_working; // work time since the batch began or a window closed it
};
