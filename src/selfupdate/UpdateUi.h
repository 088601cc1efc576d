#pragma once
#include <QString>

// What the update flow needs from whoever shows it: the windows of the editor
// or the lines of vxgtool. The flow itself never shows anything.
class UpdateUi {
  public:
    virtual ~UpdateUi() = default;

    // A report or an error; `detail` says why, when there is more to say.
    virtual void Message(const QString& text, const QString& detail = QString()) = 0;
    // A newer version is on the server: may it be downloaded and installed?
    virtual bool AskDownload(const QString& name, const QString& version, const QString& date) = 0;

    // One transfer at a time; TransferCancelled is polled while it runs.
    virtual void TransferStarted(const QString& /*label*/) {}
    virtual void TransferProgress(qint64 /*received*/, qint64 /*total*/) {}
    virtual bool TransferCancelled() { return false; }
    virtual void TransferFinished() {}
};
