/*
 * Runs one update check from start to end: Run first lets InstallJournal repair an unfinished
 * install, then downloads the version list and its detached ".sig" and verifies the signature
 * against the configured public key. The list is refused unless it is dated, unexpired and not
 * older than the newest list remembered in the program folder, and the user is asked through
 * UpdateUi. An accepted entry's archive is streamed to a download path while a lock file is held,
 * checked for exact size, SHA-256 and signature, unpacked into staging by UpdateArchive and moved
 * into place by InstallJournal. Every failure is reported through UpdateUi and becomes
 * UpdateOutcome::Failed, and the downloaded archive is removed either way.
 */
#include "selfupdate/UpdateCheck.h"

#include "selfupdate/InstallFolder.h"
#include "selfupdate/InstallJournal.h"
#include "selfupdate/UpdateArchive.h"
#include "selfupdate/UpdateDownloader.h"
#include "selfupdate/UpdateSignature.h"
#include "selfupdate/UpdateUi.h"
#include "selfupdate/VersionList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

namespace {
// File name of the version list, fetched from the server's "/software/" folder like the archives.
const QString ListFile = QStringLiteral("lastversions.txt");
// Characters percent-encoded in a file name before it joins a URL path: a space becomes "%20", a
// tab "%09".
const QString UrlEscapes = QStringLiteral(" \t");

// Converted to UTC, so a date in a message does not shift with the local time zone.
QString shownTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

// The detached signature lives next to the file: ".../software/lastversions.txt" becomes
// ".../software/lastversions.txt.sig". The path is taken encoded, so escapes already in it are
// kept rather than decoded and encoded again.
QUrl signatureUrl(const QUrl& url) {
    QUrl signature = url;
    signature.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::TolerantMode);
    return signature;
}
} // namespace

UpdateCheck::UpdateCheck(UpdateSettings settings, UpdateUi& ui) : m_settings(std::move(settings)), m_ui(ui) {}

// Each QChar is looked up in `characters`; a match is written as its code in two hex digits, zero
// padded, with the whole fragment upper-cased, so only hex letters change case.
QString UpdateCheck::EscapeUrlChars(const QString& url, const QString& characters) {
    QString escaped;
    escaped.reserve(url.size());
    for (const QChar c : url) {
        if (characters.contains(c))
            escaped += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            escaped += c;
    }
    return escaped;
}

// Trailing slashes of the server path are dropped so exactly one "/" precedes "software": the
// server path "/updates//" and the file "a b.zip" give "/updates/software/a%20b.zip", and an empty
// path gives "/software/a%20b.zip".
QUrl UpdateCheck::SoftwareUrl(const QUrl& server, const QString& file) {
    QUrl url = server;
    QString base = server.path(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/software/") + EscapeUrlChars(file, UrlEscapes), QUrl::TolerantMode);
    return url;
}

// Refuses what could leave the folder or change the URL's meaning: path separators, ':', '?' and
// '#', which start a query or fragment, '%', which would start an escape, a leading '.' (covering
// "." and ".."), control characters and DEL. An empty name is refused too.
bool UpdateCheck::IsPlainFileName(const QString& file) {
    static const QString forbidden = QStringLiteral("/\\:?#%");
    if (file.isEmpty() || file.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : file)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// Only the Updated case fills `file`; NoEntry is the starting value, so a missing entry needs no
// assignment. Updated here means only that the user agreed to the download; Run replaces it with
// the result of the install.
QString UpdateCheck::ParseVersionList(const QByteArray& text, const QString& name, const QString& version,
                                      UpdateUi& ui, UpdateOutcome* outcome) {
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

// Limits for the small signed files: the list size cap, the stall time-out and an overall
// deadline. minRate stays 0, so no rate check is started for them.
DownloadLimits UpdateCheck::smallFileLimits() const {
    DownloadLimits limits;
    limits.maxBytes = m_settings.maxListBytes;
    limits.stallMs = m_settings.timeoutMs;
    limits.deadlineMs = m_settings.listDeadlineMs;
    return limits;
}

// `ok` is false only for a failed download other than 404, which is reported here. A 404 counts as
// ok: that Download still carries an error, so its body is cleared and an empty signature is
// returned, which the callers' messages describe as a file that is not signed.
QByteArray UpdateCheck::fetchSignature(const QUrl& url, bool& ok) {
    DownloadLimits limits = smallFileLimits();
    limits.maxBytes = m_settings.maxSignatureBytes;
    const QUrl sigUrl = signatureUrl(url);
    const Download signature = UpdateDownloader(m_ui).FetchUrl(sigUrl, limits);
    ok = signature.ok() || signature.httpStatus == 404;
    if (!ok)
        m_ui.Message(QStringLiteral("Download of ") + sigUrl.toString() + QStringLiteral(" failed"),
                     signature.error);
    return signature.body;
}

// The list is used only after both downloads succeed and the signature verifies; `list` is left
// untouched on every failure.
bool UpdateCheck::fetchList(QByteArray& list) {
    const QUrl url = SoftwareUrl(m_settings.server, ListFile);
    const Download file = UpdateDownloader(m_ui).FetchUrl(url, smallFileLimits());
    if (!file.ok()) {
        m_ui.Message(QStringLiteral("Download of ") + url.toString() + QStringLiteral(" failed"), file.error);
        return false;
    }
    bool ok = false;
    const QByteArray signature = fetchSignature(url, ok);
    if (!ok)
        return false;
    if (!UpdateSignature::Verify(file.body, signature, m_settings.publicKey)) {
        m_ui.Message(QStringLiteral("The signature of ") + url.toString() +
                         QStringLiteral(" does not verify"),
                     !signature.isEmpty()
                         ? QStringLiteral("The file was changed or signed by another key; it is not used.")
                         : QStringLiteral("The file is not signed; it is not used."));
        return false;
    }
    list = file.body;
    return true;
}

// The checks run in this order, and the issue date is remembered only after all of them have
// passed, so a refused list never raises the stored date. An issue date equal to the remembered
// one passes, so the same list can be fetched again.
bool UpdateCheck::listIsCurrent(const QByteArray& list) {
    const auto dates = VersionList::FindDates(list);
    if (!dates) {
        m_ui.Message(
            QStringLiteral("The update server's list has no issue and expiry date"),
            QStringLiteral("An undated list cannot be told from an old one replayed; it is not used."));
        return false;
    }
    // A list whose expiry is exactly the current UTC time is already refused.
    if (dates->expires <= QDateTime::currentDateTimeUtc()) {
        m_ui.Message(
            QStringLiteral("The update server's list expired on %1").arg(shownTime(dates->expires)),
            QStringLiteral("An expired list may be an old copy replayed by a mirror or an attacker; no "
                           "update was looked for. Try again later, or tell the program's maker."));
        return false;
    }
    QString unreadable;
    // An invalid date with no error text skips the age comparison below, so any unexpired list is
    // accepted.
    const QDateTime newest = InstallFolder::NewestList(m_settings.installDir, &unreadable);
    if (!unreadable.isEmpty()) {
        // Without it an old list replayed could not be told from a new one.
        m_ui.Message(QStringLiteral("The date of the newest version list seen here cannot be read"),
                     unreadable + QStringLiteral("; no update was looked for."));
        return false;
    }
    if (newest.isValid() && dates->issued < newest) {
        m_ui.Message(
            QStringLiteral("The update server's list is older than one already seen"),
            QStringLiteral("It was issued on %1, the newest list seen here on %2. An old list replayed "
                           "by a mirror or an attacker is not used.")
                .arg(shownTime(dates->issued), shownTime(newest)));
        return false;
    }
    InstallFolder::RememberList(m_settings.installDir, dates->issued);
    return true;
}

// Only Writable lets the update go on; every other state is turned into a message by
// InstallFolder::Explain.
bool UpdateCheck::installFolderReady() {
    const InstallFolder::State state = InstallFolder::Probe(m_settings.installDir);
    if (state == InstallFolder::State::Writable)
        return true;
    QString text, detail;
    InstallFolder::Explain(state, m_settings.installDir, text, detail);
    m_ui.Message(text, detail);
    return false;
}

// The && chain stops at the first failure, so a file of the wrong size is never hashed. On success
// the file is left open read-only, which fetchArchive needs for the map() call that follows.
bool UpdateCheck::archiveMatches(QFile& archive, const VersionEntry& entry, const QString& shown) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool same = archive.open(QIODevice::ReadOnly) && archive.size() == entry.size &&
                      hash.addData(&archive) && hash.result() == entry.sha256;
    if (!same)
        m_ui.Message(QStringLiteral("The archive %1 is not the one the version list names").arg(shown),
                     QStringLiteral("Its size or SHA-256 differs from what the signed list states; it is not "
                                    "used and nothing was changed."));
    return same;
}

// Order: download, then size and hash against the signed list, then the archive's own signature.
// The file is truncated first so an earlier partial download cannot survive. A listed size of 0
// can never succeed, because maxBytes is 0 and an empty body is itself a download error.
bool UpdateCheck::fetchArchive(const QString& file, const VersionEntry& entry, const QString& path) {
    const QUrl url = SoftwareUrl(m_settings.server, file);
    const QString shown = url.toString();
    QFile archive(path);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_ui.Message(QStringLiteral("Download of ") + shown + QStringLiteral(" failed"),
                     QStringLiteral("it cannot be written to %1: %2")
                         .arg(QDir::toNativeSeparators(path), archive.errorString()));
        return false;
    }
    DownloadLimits limits;
    limits.maxBytes = entry.size; // the signed list says how long it is; not a byte more
    limits.stallMs = m_settings.timeoutMs;
    limits.minRate = m_settings.minArchiveRate;
    limits.rateWindowMs = m_settings.rateWindowMs;
    const Download download = UpdateDownloader(m_ui).FetchToDevice(url, limits, archive);
    archive.close();
    if (!download.ok()) {
        m_ui.Message(QStringLiteral("Download of ") + shown + QStringLiteral(" failed"), download.error);
        return false;
    }
    if (!archiveMatches(archive, entry, shown))
        return false;
    bool ok = false;
    const QByteArray signature = fetchSignature(url, ok);
    if (!ok)
        return false;
    // The file is mapped rather than read, and fromRawData wraps the mapping without a copy. A
    // failed mapping leaves `bytes` null and counts as not verified.
    const uchar* bytes = archive.map(0, archive.size());
    const bool verified =
        bytes &&
        UpdateSignature::Verify(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), archive.size()),
                                signature, m_settings.publicKey);
    if (!verified)
        m_ui.Message(QStringLiteral("The signature of ") + shown + QStringLiteral(" does not verify"),
                     !signature.isEmpty()
                         ? QStringLiteral("The file was changed or signed by another key; it is not used.")
                         : QStringLiteral("The file is not signed; it is not used."));
    return verified;
}

// Open refuses the whole archive before anything is written. A failure while preparing staging or
// unpacking discards the staging folder, so the program folder is untouched; `failed` names an
// entry only when Stage set it.
UpdateOutcome UpdateCheck::install(const QString& archivePath, const QString& version) {
    UpdateArchive archive;
    QString error;
    if (!archive.Open(archivePath, error)) {
        m_ui.Message(QStringLiteral("The update archive is refused"),
                     error + QStringLiteral("; nothing was changed."));
        return UpdateOutcome::Failed;
    }
    const InstallJournal journal(m_settings.installDir);
    QString failed;
    if (!journal.PrepareStaging(error) ||
        !archive.Stage(journal.StagingDir(), m_settings.installDir, failed, error)) {
        journal.DiscardStaging();
        m_ui.Message(QStringLiteral("Error creating file : ") + failed,
                     error + QStringLiteral("; the program folder is as it was."));
        return UpdateOutcome::Failed;
    }
    InstallJournal::Report report;
    // Only a Failed install shows the journal's report.
    switch (journal.Install(archive.Entries(), version, m_settings.faultHook, report)) {
    case InstallJournal::Result::Installed:
        return UpdateOutcome::Updated;
    case InstallJournal::Result::Interrupted: // a test's stand-in for a killed process: says nothing more
        return UpdateOutcome::Failed;
    case InstallJournal::Result::Failed:
        break;
    }
    m_ui.Message(report.text, report.detail);
    return UpdateOutcome::Failed;
}

bool UpdateCheck::restartProgram() {
    // Started detached in the program folder with "-nocheck"; success means only that the process
    // started.
    const QString program = m_settings.installDir + QLatin1Char('/') + m_settings.executable;
    // An argument list, not a command line: no shell sees the path.
    if (QProcess::startDetached(program, {QStringLiteral("-nocheck")}, m_settings.installDir))
        return true;
    m_ui.Message(QStringLiteral("The new version is installed but could not be started: ") +
                 QDir::toNativeSeparators(program));
    return false;
}

// Each step returns on failure before the next one begins. The steps that write to the program
// folder (lock, download, install) come only after the list, the entry and the folder have passed.
UpdateOutcome UpdateCheck::Run() {
    // An install a crash left unfinished is finished (or undone) before anything else.
    const InstallJournal::Report repaired = InstallJournal::Repair(m_settings.installDir);
    if (!repaired.text.isEmpty())
        m_ui.Message(repaired.text, repaired.detail);
    if (!repaired.ok)
        return UpdateOutcome::Failed;
    // A repair that completed an interrupted install counts as the update, and no new check is
    // made.
    if (repaired.completed)
        return UpdateOutcome::Updated;

    QByteArray list;
    if (!fetchList(list) || !listIsCurrent(list))
        return UpdateOutcome::Failed;
    UpdateOutcome outcome = UpdateOutcome::Failed;
    // `outcome` is filled by ParseVersionList; when no file is returned it is NoEntry, UpToDate or
    // Declined and is returned as it is.
    const QString file = ParseVersionList(list, m_settings.name, m_settings.version, m_ui, &outcome);
    if (file.isEmpty())
        return outcome;
    if (!IsPlainFileName(file)) {
        m_ui.Message(QStringLiteral("The version list names an unusable file : ") + file);
        return UpdateOutcome::Failed;
    }
    // The entry is looked up again because ParseVersionList returns only its file name; the size
    // and SHA-256 checked against the download come from here. A negative size is taken as
    // missing.
    const auto entry = VersionList::FindEntry(list, m_settings.name.toUtf8());
    if (!entry || entry->size < 0) {
        m_ui.Message(QStringLiteral("The version list does not name the SHA-256 and size of ") + file,
                     QStringLiteral(
                         "An archive the signed list does not describe cannot be checked; it is not used."));
        return UpdateOutcome::Failed;
    }
    if (!installFolderReady())
        return UpdateOutcome::Failed;
    // The lock file lives in the private folder, which must exist before QLockFile can create it.
    QDir().mkpath(InstallFolder::PrivateDir(m_settings.installDir));
    QLockFile lock(InstallJournal::LockPath(m_settings.installDir));
    // tryLock(0) does not wait, so a second update of the same folder fails at once. The lock is
    // held until Run returns, across download, install and clean-up.
    if (!lock.tryLock(0)) {
        m_ui.Message(QStringLiteral("Another update of %1 is running")
                         .arg(QDir::toNativeSeparators(m_settings.installDir)));
        return UpdateOutcome::Failed;
    }
    const QString archivePath = InstallJournal::DownloadPath(m_settings.installDir);
    outcome = fetchArchive(file, *entry, archivePath)
                  ? install(archivePath, QString::fromUtf8(entry->version))
                  : UpdateOutcome::Failed;
    // The downloaded archive is removed whether it was installed, refused or only partly written.
    QFile::remove(archivePath);
    // A failed restart turns an installed update into Failed, so CheckForUpdates then returns
    // false even though the new files are in place.
    if (outcome == UpdateOutcome::Updated && m_settings.restart && !restartProgram())
        return UpdateOutcome::Failed;
    return outcome;
}

// NoEntry and Failed are the outcomes that do not count as success.
bool UpdateCheck::Succeeded(UpdateOutcome outcome) {
    return outcome == UpdateOutcome::Updated || outcome == UpdateOutcome::UpToDate ||
           outcome == UpdateOutcome::Declined;
}

// Only Updated gives true; an up-to-date or declined check gives false, unlike Succeeded.
bool UpdateCheck::CheckForUpdates() {
    return Run() == UpdateOutcome::Updated;
}
