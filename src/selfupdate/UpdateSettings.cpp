/*
 * Fills UpdateSettings with the built-in server, the decoded public key and the running program's
 * folder and file name. Also decides which server URLs are acceptable: HTTPS to any host, plain
 * HTTP only to this machine, and never with user info.
 */
#include "selfupdate/UpdateSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>

#ifndef VXG_UPDATE_SERVER
#define VXG_UPDATE_SERVER "https://updates.vxg-editor.example"
#endif
#ifndef VXG_UPDATE_KEY
#define VXG_UPDATE_KEY "CpWWkGMxRVD7a/X8qin9r9qmu1uI2WCBa7BLaetwpUQ="
#endif

// installDir and executable come from the running program, so a restart starts the same file in
// the same folder.
UpdateSettings UpdateSettings::Defaults(const QString& name, const QString& version) {
    UpdateSettings s;
    s.name = name;
    s.version = version;
    s.server = DefaultServer();
    s.publicKey = DefaultPublicKey();
    s.installDir = QCoreApplication::applicationDirPath();
    s.executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return s;
}

QUrl UpdateSettings::DefaultServer() {
    return QUrl(QStringLiteral(VXG_UPDATE_SERVER));
}

QByteArray UpdateSettings::DefaultPublicKey() {
    // The key is stored base64-encoded; the raw bytes are returned.
    return QByteArray::fromBase64(VXG_UPDATE_KEY);
}

bool UpdateSettings::IsAllowedUrl(const QUrl& url) {
    // A URL carrying user info is refused, as is one without a host.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

bool UpdateSettings::ParseServer(const QString& text, QUrl& url, QString& error) {
    // A query or fragment is refused because SoftwareUrl replaces only the path and would carry
    // them onto every file URL.
    const QUrl parsed(text.trimmed(), QUrl::StrictMode);
    if (!IsAllowedUrl(parsed) || parsed.hasQuery() || parsed.hasFragment()) {
        error =
            QStringLiteral("The update server must be an https:// URL (http:// only for this machine): %1")
                .arg(text);
        return false;
    }
    url = parsed;
    return true;
}
