/*
 * Performs one blocking GET per FetchUrl call and returns the body or an error text in a Download.
 * A local QEventLoop runs until the reply's finished signal. While it runs, lambdas forward
 * progress to the UpdateUi, append chunks under the size limit and poll the UI for a cancel every
 * 50 ms. Flags set by those lambdas then choose the single error that is reported.
 */
#include "update/UpdateDownloader.h"

#include "update/UpdateSettings.h"
#include "update/UpdateUi.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

UpdateDownloader::UpdateDownloader(UpdateUi& ui, int timeoutMs, qint64 maxBytes)
    : m_ui(ui), m_timeoutMs(timeoutMs), m_maxBytes(maxBytes) {}

Download UpdateDownloader::FetchUrl(const QUrl& url) {
    Download result;
    // Checked before any network object exists, so a refused URL returns at once with an empty
    // body and no UI calls.
    if (!UpdateSettings::IsAllowedUrl(url)) {
        result.error = QStringLiteral("only https:// is accepted");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A transfer that stalls longer than this is aborted with OperationCanceledError, the code
    // that is reported below as a time-out.
    request.setTransferTimeout(m_timeoutMs);
    // Redirects never step down from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    m_ui.TransferStarted(QStringLiteral("read : ") + url.toString());
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool cancelled = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) { m_ui.TransferProgress(received, total); });
    // The size is checked before reading: with a 100-byte limit, 80 bytes held and 30 waiting, 110
    // > 100 aborts without taking the 30 bytes.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (result.body.size() + reply->bytesAvailable() > m_maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        result.body += reply->readAll();
    });
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        if (!reply->isFinished() && m_ui.TransferCancelled()) {
            cancelled = true;
            reply->abort();
        }
    });
    cancelPoll.start(50);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its finished signal came before the connection, and exec
    // would then wait with nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    cancelPoll.stop();
    if (!tooLarge && !cancelled && reply->isOpen() &&
        result.body.size() + reply->bytesAvailable() <= m_maxBytes)
        result.body += reply->readAll();
    m_ui.TransferFinished();

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Order matters here, because abort() after a cancel or an oversized body also leaves
    // OperationCanceledError, so both flags are tested before that code is read as a time-out. A
    // limit of 30000 ms prints as 30 seconds.
    if (cancelled)
        result.error = QStringLiteral("cancelled");
    else if (tooLarge || result.body.size() > m_maxBytes)
        result.error = QStringLiteral("the file is larger than %1 bytes").arg(m_maxBytes);
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        result.error = QStringLiteral("no answer within %1 seconds").arg(m_timeoutMs / 1000.0);
    else if (result.httpStatus != 0 && result.httpStatus != 200)
        result.error = QStringLiteral("the server answered HTTP status %1").arg(result.httpStatus);
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (!UpdateSettings::IsAllowedUrl(reply->url()))
        result.error = QStringLiteral("redirected to %1, which is not accepted").arg(reply->url().toString());
    else if (result.body.isEmpty())
        result.error = QStringLiteral("the file is empty");
    // An error never goes out together with a partial body.
    if (!result.ok())
        result.body.clear();
    return result;
}
