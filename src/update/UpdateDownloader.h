#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

class UpdateUi;

// The outcome of one GET: the body when it arrived whole with status 200.
struct Download {
    QByteArray body;
    int httpStatus = 0; // 0 when no answer came
    QString error;      // empty on success

    bool ok() const { return error.isEmpty(); }
};

// Blocking HTTP GETs for the update flow: a local event loop runs while the
// transfer does, so the progress window stays alive and Cancel works. A
// transfer fails on a network error, a stall longer than the time-out, any
// status other than 200, an empty body or a body above the size limit.
class UpdateDownloader {
  public:
    UpdateDownloader(UpdateUi& ui, int timeoutMs, qint64 maxBytes);

    Download FetchUrl(const QUrl& url);

  private:
    UpdateUi& m_ui;
    int m_timeoutMs;
    qint64 m_maxBytes;
};
