#include "gui/BatchProgress.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>

BatchProgress::BatchProgress(QWidget* parent, const QString& title, int count, bool cancellable)
    : m_parent(parent), m_title(title), m_count(qMax(count, 0)), m_cancellable(cancellable) {
    m_working.start();
    qApp->installEventFilter(this);
}

BatchProgress::~BatchProgress() {
    qApp->removeEventFilter(this);
    close();
}

bool BatchProgress::Step(int done, const QString& text) {
    m_done = done;
    m_text = text;
    if (!m_dialog && (m_count > ShowAtOnceAbove || m_working.elapsed() >= ShowAfterMs))
        open();
    if (m_dialog) {
        m_dialog->setLabelText(text);
        m_dialog->setValue(done);
        // Lets the window repaint and hear Cancel between two items.
        QCoreApplication::processEvents();
        if (m_dialog && m_dialog->wasCanceled())
            m_cancelled = true;
    }
    return !m_cancelled;
}

void BatchProgress::open() {
    // QProgressDialog's own timer could show it later, at a moment nobody
    // chose (over an editor the batch opened): it is shown here, by hand, and
    // destroyed rather than hidden, so nothing can bring it back.
    m_dialog = new QProgressDialog(m_text, m_cancellable ? QStringLiteral("Cancel") : QString(), 0,
                                   qMax(m_count, 1), m_parent);
    m_dialog->setObjectName(QStringLiteral("batchProgress"));
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(m_done);
    connect(m_dialog, &QProgressDialog::canceled, this, [this] { m_cancelled = true; });
    m_dialog->show();
}

void BatchProgress::close() {
    if (!m_dialog)
        return;
    QProgressDialog* dialog = m_dialog;
    m_dialog = nullptr;
    if (dialog->wasCanceled())
        m_cancelled = true;
    disconnect(dialog, nullptr, this, nullptr);
    dialog->reset(); // stops its show timer
    dialog->hide();
    dialog->deleteLater();
}

bool BatchProgress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && m_dialog && watched != m_dialog) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const Qt::WindowType type = widget ? widget->windowType() : Qt::Widget;
        if (widget && widget->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet)) {
            close();
            m_working.restart();
        }
    }
    // The time the user spends in another window is not work time.
    if (event->type() == QEvent::Hide && !m_dialog) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->windowType() == Qt::Dialog)
            m_working.restart();
    }
    return QObject::eventFilter(watched, event);
}
