/*
 * Performs one blocking HTTP GET at a time: fetch checks the URL, starts the request and runs a
 * local QEventLoop until the reply finishes, while signal handlers and three timers decide whether
 * to give up. Every give-up goes through one lambda that keeps the first reason and aborts the
 * reply. After the loop, that reason, or else the reply's own state, is turned into the Download's
 * error text. Bytes go either into the Download's body or straight into a sink device.
 */
#include "selfupdate/UpdateDownloader.h"

#include "selfupdate/UpdateSettings.h"
#include "selfupdate/UpdateUi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// Qt's own buffer between the socket and us stays this small.
constexpr qint64 ReadBufferBytes = 256 << 10;

// Why this code stopped a transfer; No means it ended by itself or by the stall time-out.
enum class GaveUp { No, Cancelled, TooLarge, Deadline, TooSlow, Redirect, WriteFailed, Status };

// What an HTTP status other than 200 says, in words where it is a common one.
QString StatusText(int status) {
    if (status == 404)
        return QStringLiteral("not found (HTTP 404)");
    return QStringLiteral("the server answered HTTP status %1").arg(status);
}

// Milliseconds as seconds for messages: 30000 gives "30", 1500 gives "1.5".
QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}
} // namespace

UpdateDownloader::UpdateDownloader(UpdateUi& ui) : m_ui(ui) {}

Download UpdateDownloader::FetchUrl(const QUrl& url, const DownloadLimits& limits) {
    return fetch(url, limits, nullptr);
}

Download UpdateDownloader::FetchToDevice(const QUrl& url, const DownloadLimits& limits, QIODevice& sink) {
    return fetch(url, limits, &sink);
}

bool UpdateDownloader::IsAllowedRedirect(const QUrl& origin, const QUrl& target) {
    if (!UpdateSettings::IsAllowedUrl(target))
        return false;
    if (origin.scheme() == QLatin1String("https"))
        return target.scheme() == QLatin1String("https");
    return target.scheme() == origin.scheme() && target.host() == origin.host();
}

Download UpdateDownloader::fetch(const QUrl& url, const DownloadLimits& limits, QIODevice* sink) {
    Download result;
    if (!UpdateSettings::IsAllowedUrl(url)) {
        result.error = QStringLiteral("only https:// is accepted");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // The stall time-out is Qt's transfer timeout, which aborts the reply with
    // OperationCanceledError; the GaveUp::No branch below tells it apart by that error.
    request.setTransferTimeout(limits.stallMs);
    // Every redirect is looked at before any connection is made for it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    m_ui.TransferStarted(QStringLiteral("read : ") + url.toString());
    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    QEventLoop loop;
    GaveUp gaveUp = GaveUp::No;
    QUrl refused;
    // Only the first reason is kept, whatever later handlers report; abort() makes the reply
    // finish, which ends the loop.
    const auto giveUp = [&](GaveUp why) {
        if (gaveUp == GaveUp::No)
            gaveUp = why;
        reply->abort();
    };
    // An error page is no file: its status is the answer, whatever its size.
    const auto refusedStatus = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 400;
    };
    // Before each read, the bytes already taken plus those waiting are compared with maxBytes, so
    // the limit holds even without a Content-Length: with maxBytes 16384 and 16000 taken, 500 more
    // waiting bytes stop the transfer. A short write to the sink also stops it.
    const auto take = [&] {
        if (refusedStatus())
            return giveUp(GaveUp::Status);
        while (gaveUp == GaveUp::No && reply->bytesAvailable() > 0) {
            if (result.size + reply->bytesAvailable() > limits.maxBytes)
                return giveUp(GaveUp::TooLarge);
            const QByteArray chunk = reply->read(ReadBufferBytes);
            result.size += chunk.size();
            if (!sink)
                result.body += chunk;
            else if (sink->write(chunk) != chunk.size())
                return giveUp(GaveUp::WriteFailed);
        }
    };
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        // The target is resolved against the reply's current URL, so a relative Location works
        // after earlier redirects, while the rule is checked against the URL first asked for.
        const QUrl resolved = reply->url().resolved(target);
        if (IsAllowedRedirect(url, resolved))
            return emit reply->redirectAllowed();
        refused = resolved;
        giveUp(GaveUp::Redirect);
    });
    // Headers are judged as soon as they arrive, so an error status or an announced Content-Length
    // over the limit stops the transfer before the body is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (refusedStatus())
            giveUp(GaveUp::Status);
        else if (length.isValid() && length.toLongLong() > limits.maxBytes)
            giveUp(GaveUp::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) { m_ui.TransferProgress(received, total); });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        if (!reply->isFinished() && m_ui.TransferCancelled())
            giveUp(GaveUp::Cancelled);
    });
    // UpdateUi is asked whether Cancel was pressed every 50 ms; it sends no signal of its own.
    cancelPoll.start(50);
    // The stall time-out restarts with every byte; these do not.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { giveUp(GaveUp::Deadline); });
    if (limits.deadlineMs > 0)
        deadline.start(limits.deadlineMs);
    QTimer rateCheck;
    qint64 sizeAtLastCheck = 0;
    QObject::connect(&rateCheck, &QTimer::timeout, &loop, [&] {
        // With minRate 10240 and a 60000 ms window, each window must add at least 614400 bytes.
        // sizeAtLastCheck moves only when a window passes.
        if (result.size - sizeAtLastCheck < limits.minRate * limits.rateWindowMs / 1000)
            return giveUp(GaveUp::TooSlow);
        sizeAtLastCheck = result.size;
    });
    if (limits.minRate > 0 && limits.rateWindowMs > 0)
        rateCheck.start(limits.rateWindowMs);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop runs only if the reply is not already finished, since a finished signal already
    // emitted would never quit it.
    if (!reply->isFinished())
        loop.exec();
    cancelPoll.stop();
    deadline.stop();
    rateCheck.stop();
    // Bytes still buffered after finished, not yet taken through readyRead, are taken here with
    // the same size and write checks.
    if (gaveUp == GaveUp::No && reply->isOpen())
        take();
    m_ui.TransferFinished();

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (gaveUp) {
    case GaveUp::Cancelled:
        result.error = QStringLiteral("cancelled");
        break;
    case GaveUp::TooLarge:
        result.error = QStringLiteral("the file is larger than %1 bytes; the download was given up")
                           .arg(limits.maxBytes);
        break;
    case GaveUp::Deadline:
        result.error =
            QStringLiteral("the file did not arrive whole within %1 seconds; the download was given up")
                .arg(seconds(limits.deadlineMs));
        break;
    case GaveUp::TooSlow:
        result.error = QStringLiteral("the server sent less than %1 bytes per second over %2 seconds; the "
                                      "download was given up")
                           .arg(limits.minRate)
                           .arg(seconds(limits.rateWindowMs));
        break;
    case GaveUp::Redirect:
        result.error = QStringLiteral("redirected to %1, which is not followed").arg(refused.toString());
        break;
    case GaveUp::WriteFailed:
        result.error =
            QStringLiteral("the download cannot be written: ") + (sink ? sink->errorString() : QString());
        break;
    case GaveUp::Status:
        result.error = StatusText(result.httpStatus);
        break;
    case GaveUp::No:
        // With no give-up recorded, the checks run in order: a stall time-out, then any status
        // other than 200 (a redirect status among them), then a network error, then a final URL
        // that IsAllowedUrl refuses, then an empty body. A status of 0 means no HTTP answer came.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            result.error = QStringLiteral("no answer within %1 seconds").arg(seconds(limits.stallMs));
        else if (result.httpStatus != 0 && result.httpStatus != 200)
            result.error = StatusText(result.httpStatus);
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else if (!UpdateSettings::IsAllowedUrl(reply->url()))
            result.error =
                QStringLiteral("redirected to %1, which is not accepted").arg(reply->url().toString());
        else if (result.size == 0)
            result.error = QStringLiteral("the file is empty");
        break;
    }
    // Any error leaves no partial body, so a caller never sees bytes of a failed transfer.
    if (!result.ok())
        result.body.clear();
    return result;
}
