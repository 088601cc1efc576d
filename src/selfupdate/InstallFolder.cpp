/*
 * Checks whether the program folder can be updated in place and explains why not. It also keeps a
 * small private folder there holding the issue time of the newest update list seen. Probe
 * classifies the folder and Explain turns that state into a message. NewestList and RememberList
 * read and write the time through a FolderHandle, and RememberList only moves it forward.
 * IsSafeRelativeName rejects absolute names, other systems' separators, control characters, empty
 * parts and parts ending in a dot or blank.
 */
#include "selfupdate/InstallFolder.h"
#include "selfupdate/InstallKind.h"
#include "db/FolderHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
const QString PrivateName = QStringLiteral(".vxg-update");
const QString NewestListName = QStringLiteral("newest-list");
// The list is read up to 256 bytes, ample for one ISO date line.
constexpr qint64 NewestListMaxBytes = 256;
} // namespace

InstallFolder::State InstallFolder::Probe(const QString& dir) {
    const QFileInfo info(dir);
    if (!info.exists())
        return State::Missing;
    if (!info.isDir())
        return State::NotFolder;
    // An installed program is updated the way it was installed, even by a
    // user (root) who could write its folder.
    if (InstallKind::IsManaged(dir))
        return State::Managed;
    // Writability is tested by creating a real file; QTemporaryFile removes it when probe goes out
    // of scope.
    QTemporaryFile probe(dir + QStringLiteral("/.vxg-probe-XXXXXX"));
    return probe.open() ? State::Writable : State::ReadOnly;
}

void InstallFolder::Explain(State state, const QString& dir, QString& text, QString& detail) {
    const QString shown = QDir::toNativeSeparators(dir);
    switch (state) {
    // Writable leaves both strings empty.
    case State::Writable:
        text.clear();
        detail.clear();
        return;
    case State::Missing:
        text = QStringLiteral("The program folder %1 does not exist").arg(shown);
        detail = QStringLiteral("Nothing was downloaded or installed.");
        return;
    case State::NotFolder:
        text = QStringLiteral("The program folder %1 is not a folder").arg(shown);
        detail = QStringLiteral("Nothing was downloaded or installed.");
        return;
    case State::Managed:
        text = QStringLiteral("This copy of the program was installed by the system's package manager");
        detail =
            QStringLiteral("Update it through the package manager (or the way it was installed); it does not "
                           "replace its own files. Nothing was downloaded or installed.");
        return;
    case State::ReadOnly:
        text = QStringLiteral("The program folder %1 is not writable").arg(shown);
        detail =
            QStringLiteral("This user cannot change the program's files. When the program was installed for "
                           "the whole system, update it the way it was installed (for example with the "
                           "system's package manager).");
        return;
    }
}

QString InstallFolder::PrivateDir(const QString& dir) {
    return dir + QLatin1Char('/') + PrivateName;
}

bool InstallFolder::IsPrivateName(const QString& entryName) {
    // Only the first path part is compared, and case is ignored, so ".VXG-UPDATE/x" counts as
    // private.
    return entryName.section(QLatin1Char('/'), 0, 0).compare(PrivateName, Qt::CaseInsensitive) == 0;
}

QDateTime InstallFolder::NewestList(const QString& dir, QString* problem) {
    // Read without following a link and only from a regular file: anyone
    // who can write the program folder can put a pipe or a device here.
    const FolderHandle root = FolderHandle::Open(dir);
    const QString name = PrivateName + QLatin1Char('/') + NewestListName;
    QByteArray text;
    FileError error;
    // A missing folder or list is not a problem: the result is invalid and problem is left
    // untouched.
    if (!root.isOpen() || root.kindOf(name).kind() == FileKind::Missing)
        return {};
    if (!root.read(name, NewestListMaxBytes, text, &error)) {
        if (problem)
            *problem = QDir::toNativeSeparators(error.cause);
        return {};
    }
    // Only an ISO date is accepted; anything else gives an invalid time. A valid time is returned
    // in UTC so comparisons match.
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(text.trimmed()), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

void InstallFolder::RememberList(const QString& dir, const QDateTime& issued) {
    const QDateTime known = NewestList(dir);
    // The stored time only moves forward. An invalid, older or equal time, or a folder that is not
    // writable, writes nothing.
    if (!issued.isValid() || (known.isValid() && known >= issued) || Probe(dir) != State::Writable)
        return;
    const FolderHandle root = FolderHandle::Open(dir);
    // Failures to create the folder or write the file are ignored.
    if (root.isOpen() && root.makeFolders(PrivateName, nullptr))
        root.write(PrivateName + QLatin1Char('/') + NewestListName,
                   issued.toUTC().toString(Qt::ISODate).toLatin1() + '\n', nullptr);
}

bool InstallFolder::IsSafeRelativeName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : name) {
        // Backslashes and colons are folder and drive separators elsewhere.
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Splitting keeps empty parts, so "a//b" and a trailing slash are rejected, and "." and ".."
    // fail the trailing-dot test.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Trailing dots and blanks vanish on some file systems, turning ".. " into "..".
        if (part.isEmpty() || part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return false;
    }
    return true;
}
