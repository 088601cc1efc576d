#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

// Where an update comes from, whom it must be signed by and where it goes.
// The defaults are built in; the editor's settings and command line and
// vxgtool's options override them, and tests point everything at loopback
// servers and temporary folders.
struct UpdateSettings {
    // The editor's identity in the version list (also in its window title).
    static constexpr const char* ProgramName = "VXG_EDITOR";
    static constexpr const char* ProgramVersion = "v01.13";

    QString name;         // the program's name text in the version list
    QString version;      // its version text, e.g. "v01.13"
    QUrl server;          // base URL; the files live under "/software/"
    QByteArray publicKey; // raw Ed25519 public key of the maker
    QString installDir;   // the program's folder
    QString executable;   // file name of the program started again after an update
    bool restart = false;
    int timeoutMs = 30000;            // a transfer that stalls this long fails
    qint64 maxDownload = 512ll << 20; // larger bodies are refused

    // The built-in server and key, the running program's folder and file.
    static UpdateSettings Defaults(const QString& name, const QString& version);
    static QUrl DefaultServer();
    static QByteArray DefaultPublicKey();

    // HTTPS anywhere; plain HTTP only to this machine (a test server).
    static bool IsAllowedUrl(const QUrl& url);
    // A server URL given by a user; false with `error` when it is unusable.
    static bool ParseServer(const QString& text, QUrl& url, QString& error);
};
