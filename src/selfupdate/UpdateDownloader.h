#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;
class UpdateUi;

// The outcome of one GET: the body when it arrived whole with status 200.
struct Download {
    QByteArray body;    // empty when the body went to a sink
    qint64 size = 0;    // bytes received
    int httpStatus = 0; // 0 when no answer came
    QString error;      // empty on success

    bool ok() const { return error.isEmpty(); }
};

// What one transfer may cost before it is given up.
struct DownloadLimits {
    qint64 maxBytes = 0; // a longer body is refused as soon as it is announced or sent
    int stallMs = 30000; // no byte for this long
    int deadlineMs = 0;  // the whole body within this (0: no overall deadline)
    qint64 minRate = 0;  // bytes per second, averaged over each rate window (0: none)
    int rateWindowMs = 60000;
};

// Blocking HTTP GETs for the update flow: a local event loop runs while the
// transfer does, so the progress window stays alive and Cancel works. A
// transfer fails on a network error, a limit passed, any status other than
// 200, an empty body or a redirect that leaves the server it was asked of.
class UpdateDownloader {
  public:
    explicit UpdateDownloader(UpdateUi& ui);

    // The body in memory.
    Download FetchUrl(const QUrl& url, const DownloadLimits& limits);
    // The body written to `sink` as it arrives (never held in memory).
    Download FetchToDevice(const QUrl& url, const DownloadLimits& limits, QIODevice& sink);

    // A redirect from `origin` is followed only to an https:// URL when the
    // origin is https, and only to the same host when it is a plain-HTTP test server.
    static bool IsAllowedRedirect(const QUrl& origin, const QUrl& target);

  private:
    Download fetch(const QUrl& url, const DownloadLimits& limits, QIODevice* sink);

    UpdateUi& m_ui;
};
