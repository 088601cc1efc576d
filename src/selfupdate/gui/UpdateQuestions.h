#pragma once
#include "selfupdate/UpdateUi.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The update flow in windows: information boxes, the download question and a
// progress window with Cancel for every transfer.
class UpdateQuestions : public UpdateUi {
  public:
    explicit UpdateQuestions(QWidget* parent = nullptr);
    ~UpdateQuestions() override;

    void Message(const QString& text, const QString& detail = QString()) override;
    bool AskDownload(const QString& name, const QString& version, const QString& date) override;
    void TransferStarted(const QString& label) override;
    void TransferProgress(qint64 received, qint64 total) override;
    bool TransferCancelled() override;
    void TransferFinished() override;

    // The question's rich text: a bold heading and the entry's fields in columns.
    static QString DownloadQuestion(const QString& name, const QString& version, const QString& date);

  private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_progress;
};
