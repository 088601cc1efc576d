/*
 * Runs one update check. It fetches the signed version list and asks the user about a newer entry.
 * It then checks the chosen file name and that the program folder accepts writes, fetches the
 * signed archive, reads and installs it, and restarts the program when configured. Each step
 * reports its own failure through the UI, and Run stops there. The folder is changed only by
 * UpdateArchive::Install.
 */
#include "update/UpdateCheck.h"

#include "update/UpdateArchive.h"
#include "update/UpdateDownloader.h"
#include "update/UpdateSignature.h"
#include "update/UpdateUi.h"
#include "update/VersionList.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace {
const QString ListFile = QStringLiteral("lastversions.txt");
// The characters EscapeUrlChars percent-encodes in file names: space and tab.
const QString UrlEscapes = QStringLiteral(" \t");
} // namespace

UpdateCheck::UpdateCheck(UpdateSettings settings, UpdateUi& ui) : m_settings(std::move(settings)), m_ui(ui) {}

QString UpdateCheck::EscapeUrlChars(const QString& url, const QString& characters) {
    QString escaped;
    escaped.reserve(url.size());
    for (const QChar c : url) {
        // Each listed character becomes % followed by two upper-case hex digits: space gives "%20"
        // and tab gives "%09".
        if (characters.contains(c))
            escaped += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            escaped += c;
    }
    return escaped;
}

QUrl UpdateCheck::SoftwareUrl(const QUrl& server, const QString& file) {
    QUrl url = server;
    QString base = server.path(QUrl::FullyEncoded);
    // Trailing slashes are dropped so exactly one stands before "software". For example, the
    // server path "/up//" gives "/up/software/lastversions.txt".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/software/") + EscapeUrlChars(file, UrlEscapes), QUrl::TolerantMode);
    return url;
}

bool UpdateCheck::IsPlainFileName(const QString& file) {
    // Slashes, backslashes and colons would add path parts or a drive, and ?, # and % would start
    // a query, a fragment or an escape in the URL. The leading-dot test refuses "." and "..".
    static const QString forbidden = QStringLiteral("/\\:?#%");
    if (file.isEmpty() || file.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : file)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString UpdateCheck::ParseVersionList(const QByteArray& text, const QString& name, const QString& version,
                                      UpdateUi& ui, UpdateOutcome* outcome) {
    // NoEntry stands unless an entry for `name` is found. The file name is returned only when the
    // user agrees to download; in every other case it is empty.
    UpdateOutcome result = UpdateOutcome::NoEntry;
    QString file;
    const auto entry = VersionList::FindEntry(text, name.toUtf8());
    if (!entry) {
        ui.Message(QStringLiteral("No update found"));
    } else if (!VersionList::IsNewerVersion(entry->version, version.toUtf8())) {
        result = UpdateOutcome::UpToDate;
        ui.Message(QStringLiteral("Your program is up to date"));
    } else if (ui.AskDownload(name, QString::fromUtf8(entry->version), QString::fromUtf8(entry->date))) {
        result = UpdateOutcome::Updated;
        file = QString::fromUtf8(entry->file);
    } else {
        result = UpdateOutcome::Declined;
    }
    if (outcome)
        *outcome = result;
    return file;
}

bool UpdateCheck::fetchSigned(const QUrl& url, QByteArray& body) {
    UpdateDownloader downloader(m_ui, m_settings.timeoutMs, m_settings.maxDownload);
    const QString shown = url.toString();
    const Download file = downloader.FetchUrl(url);
    if (!file.ok()) {
        m_ui.Message(QStringLiteral("Download of ") + shown + QStringLiteral(" failed"), file.error);
        return false;
    }
    QUrl signatureUrl = url;
    signatureUrl.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::TolerantMode);
    const Download signature = downloader.FetchUrl(signatureUrl);
    // A 404 for the signature counts as an unsigned file and is reported below. Any other failed
    // signature download is a download failure.
    if (!signature.ok() && signature.httpStatus != 404) {
        m_ui.Message(QStringLiteral("Download of ") + signatureUrl.toString() + QStringLiteral(" failed"),
                     signature.error);
        return false;
    }
    // Only a file whose signature verifies against the configured public key is handed back in
    // `body`.
    if (!signature.ok() || !UpdateSignature::Verify(file.body, signature.body, m_settings.publicKey)) {
        m_ui.Message(QStringLiteral("The signature of ") + shown + QStringLiteral(" does not verify"),
                     signature.ok()
                         ? QStringLiteral("The file was changed or signed by another key; it is not used.")
                         : QStringLiteral("The file is not signed; it is not used."));
        return false;
    }
    body = file.body;
    return true;
}

bool UpdateCheck::installDirWritable() {
    const QString dir = m_settings.installDir;
    // QTemporaryFile deletes the probe when it goes out of scope. open is tried only when the path
    // is a folder.
    QTemporaryFile probe(dir + QStringLiteral("/.vxg-update-XXXXXX"));
    if (QFileInfo(dir).isDir() && probe.open())
        return true;
    m_ui.Message(QStringLiteral("The program folder %1 is not writable").arg(QDir::toNativeSeparators(dir)),
                 QStringLiteral("The program was installed for the whole system; update it the way it was "
                                "installed (for example with the system's package manager)."));
    return false;
}

bool UpdateCheck::restartProgram() {
    // The started program gets -nocheck, and its working folder is the program folder.
    const QString program = m_settings.installDir + QLatin1Char('/') + m_settings.executable;
    // An argument list, not a command line: no shell sees the path.
    if (QProcess::startDetached(program, {QStringLiteral("-nocheck")}, m_settings.installDir))
        return true;
    m_ui.Message(QStringLiteral("The new version is installed but could not be started: ") +
                 QDir::toNativeSeparators(program));
    return false;
}

UpdateOutcome UpdateCheck::Run() {
    QByteArray list;
    if (!fetchSigned(SoftwareUrl(m_settings.server, ListFile), list))
        return UpdateOutcome::Failed;
    UpdateOutcome outcome = UpdateOutcome::Failed;
    const QString file = ParseVersionList(list, m_settings.name, m_settings.version, m_ui, &outcome);
    // An empty file name means no update was chosen, and the outcome set by ParseVersionList is
    // returned as it is.
    if (file.isEmpty())
        return outcome;
    if (!IsPlainFileName(file)) {
        m_ui.Message(QStringLiteral("The version list names an unusable file : ") + file);
        return UpdateOutcome::Failed;
    }
    // Writability is checked before the archive is downloaded, so a read-only folder costs only
    // the list download.
    if (!installDirWritable())
        return UpdateOutcome::Failed;
    QByteArray zip;
    if (!fetchSigned(SoftwareUrl(m_settings.server, file), zip))
        return UpdateOutcome::Failed;
    UpdateArchive archive;
    QString error;
    if (!archive.Read(zip, error)) {
        m_ui.Message(QStringLiteral("The update archive is refused"),
                     error + QStringLiteral("; nothing was changed."));
        return UpdateOutcome::Failed;
    }
    QString failedEntry;
    if (!archive.Install(m_settings.installDir, failedEntry, error)) {
        m_ui.Message(QStringLiteral("Error creating file : ") + failedEntry,
                     error + QStringLiteral("; the program folder is as it was."));
        return UpdateOutcome::Failed;
    }
    // Restart is tried only when configured, and a failed start turns a completed install into
    // Failed.
    if (m_settings.restart && !restartProgram())
        return UpdateOutcome::Failed;
    return UpdateOutcome::Updated;
}

bool UpdateCheck::CheckForUpdates() {
    // True only for the Updated outcome.
    return Run() == UpdateOutcome::Updated;
}
