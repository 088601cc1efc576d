#pragma once
#include "BuildInfo.h"
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// What a test makes of the moment between two file replacements of an
// install (never set outside tests).
enum class InstallFault {
    None,  // go on
    Crash, // stop at once, as a killed process would: no rollback, no clean-up
    Fail,  // the next replacement fails
};

// Where an update comes from, whom it must be signed by and where it goes.
// The defaults are built in; the editor's settings and command line and
// vxgtool's options override them, and tests point everything at loopback
// servers and temporary folders.
struct UpdateSettings {
    // The editor's identity in the version list (also in its window title).
    static constexpr const char* ProgramName = "VXG_EDITOR";
    static constexpr const char* ProgramVersion = BuildInfo::VersionText;

    QString name;         // the program's name text in the version list
    QString version;      // its version text, e.g. "v01.13"
    QUrl server;          // base URL; the files live under "/software/"
    QByteArray publicKey; // raw Ed25519 public key of the maker
    QString installDir;   // the program's folder
    QString executable;   // file name of the program started again after an update
    bool restart = false;
    int timeoutMs = 30000;              // a transfer that stalls this long fails
    int listDeadlineMs = 30000;         // the list and each signature arrive whole within this
    qint64 minArchiveRate = 10 << 10;   // bytes per second the archive must average...
    int rateWindowMs = 60000;           // ...over each window of this length
    qint64 maxListBytes = 16 << 10;     // a longer list is refused
    qint64 maxSignatureBytes = 1 << 10; // so is a longer signature
    // Test-only: called between two file replacements with the number done so far.
    std::function<InstallFault(int replaced)> faultHook;

    // The built-in server and key, the running program's folder and file.
    static UpdateSettings Defaults(const QString& name, const QString& version);
    static QUrl DefaultServer();
    static QByteArray DefaultPublicKey();

    // HTTPS anywhere; plain HTTP only to this machine (a test server).
    static bool IsAllowedUrl(const QUrl& url);
    // A server URL given by a user; false with `error` when it is unusable.
    static bool ParseServer(const QString& text, QUrl& url, QString& error);
};
