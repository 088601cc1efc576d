/*
 * Implements UpdateUi with Qt dialogs whose parent is an optional widget. Message and AskDownload
 * each run a modal box and return when it closes. A transfer is shown by a progress dialog that
 * TransferStarted creates and TransferFinished destroys. While the transfer runs, the dialog is
 * updated with progress and polled for Cancel. Progress and cancel calls made outside a transfer
 * find no dialog and do nothing.
 */
#include "selfupdate/gui/UpdateQuestions.h"

#include <QMessageBox>
#include <QProgressDialog>

UpdateQuestions::UpdateQuestions(QWidget* parent) : m_parent(parent) {}

UpdateQuestions::~UpdateQuestions() = default;

void UpdateQuestions::Message(const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("VXG_EDITOR"), text, QMessageBox::Ok, m_parent);
    // Plain text, so that a message containing '<' is not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(detail);
    box.exec();
}

QString UpdateQuestions::DownloadQuestion(const QString& name, const QString& version, const QString& date) {
    const auto row = [](const char* label, const QString& value) {
        return QStringLiteral("<tr><td>%1</td><td>: %2</td></tr>")
            .arg(QLatin1String(label), value.toHtmlEscaped());
    };
    return QStringLiteral("<p><b><big>New version present !</big></b></p><table>") +
           row("Program filename", name) + row("Version", version) + row("Release date", date) +
           QStringLiteral("</table><p>Would you download the new file ?</p>");
}

bool UpdateQuestions::AskDownload(const QString& name, const QString& version, const QString& date) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("VXG_EDITOR"),
                    DownloadQuestion(name, version, date), QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::RichText);
    // No is the default, so pressing Enter does not start a download.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void UpdateQuestions::TransferStarted(const QString& label) {
    // The range 0..0 shows a busy bar until the first progress report; assigning a new dialog
    // destroys any earlier one.
    m_progress = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 0, m_parent);
    m_progress->setWindowTitle(QStringLiteral("VXG_EDITOR"));
    m_progress->setWindowModality(Qt::ApplicationModal);
    // Without these two settings the dialog would close or reset itself on reaching its maximum;
    // here it stays until TransferFinished.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // With a minimum duration, the dialog appears only once the operation is expected to take
    // longer than 300 ms; setValue(0) starts that timing.
    m_progress->setMinimumDuration(300);
    m_progress->setValue(0);
}

void UpdateQuestions::TransferProgress(qint64 received, qint64 total) {
    if (!m_progress)
        return;
    if (total <= 0) {
        m_progress->setRange(0, 0); // no length announced: a busy bar
        return;
    }
    m_progress->setRange(0, 100);
    // The percentage is computed in 64 bits and clamped: 3 GB of 6 GB gives 50, and any amount
    // received beyond the total stays at 100.
    m_progress->setValue(int(qBound(qint64(0), received * 100 / total, qint64(100))));
}

bool UpdateQuestions::TransferCancelled() {
    return m_progress && m_progress->wasCanceled();
}

void UpdateQuestions::TransferFinished() {
    m_progress.reset();
}
