/*
 * Sorts a program folder into one of five states (missing, not a folder, managed, writable or
 * read-only) and turns each state into text for the user. It also names the hidden private folder
 * inside the program folder. That folder holds a small file with the newest list time seen:
 * RememberList writes it only when a newer valid time arrives and Probe reports Writable, and
 * NewestList reads it back in UTC. IsSafeRelativeName decides which relative names may be joined
 * onto the folder.
 */
#include "update/InstallFolder.h"
#include "update/InstallKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {
// Name of the private folder inside the program folder; IsPrivateName matches it without regard to
// case.
const QString PrivateName = QStringLiteral(".vxg-update");
const QString NewestListName = QStringLiteral("newest-list");
constexpr qint64 NewestListMaxBytes = 256;
} // namespace

// The checks run in order: existence, folder type, managed install, then a real write. A managed
// install is Managed whatever its permissions.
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
    // The XXXXXX becomes a unique suffix, and QTemporaryFile deletes the probe file again when it
    // goes out of scope.
    QTemporaryFile probe(dir + QStringLiteral("/.vxg-probe-XXXXXX"));
    return probe.open() ? State::Writable : State::ReadOnly;
}

// Writable is the one state with nothing to tell, so both texts are cleared; each other state sets
// both.
void InstallFolder::Explain(State state, const QString& dir, QString& text, QString& detail) {
    const QString shown = QDir::toNativeSeparators(dir);
    switch (state) {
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
        detail = QStringLiteral("Update it through the package manager (or the way it was installed); it does not "
                                "replace its own files. Nothing was downloaded or installed.");
        return;
    case State::ReadOnly:
        text = QStringLiteral("The program folder %1 is not writable").arg(shown);
        detail = QStringLiteral("This user cannot change the program's files. When the program was installed for "
                                "the whole system, update it the way it was installed (for example with the "
                                "system's package manager).");
        return;
    }
}

QString InstallFolder::PrivateDir(const QString& dir) {
    return dir + QLatin1Char('/') + PrivateName;
}

// Only the part before the first '/' counts, so ".VXG-Update/lock" matches and "bin/.vxg-update"
// does not.
bool InstallFolder::IsPrivateName(const QString& entryName) {
    return entryName.section(QLatin1Char('/'), 0, 0).compare(PrivateName, Qt::CaseInsensitive) == 0;
}

// Returns a null time when the file is absent, unreadable or holds no ISO date in its first 256
// bytes.
QDateTime InstallFolder::NewestList(const QString& dir) {
    QFile file(PrivateDir(dir) + QLatin1Char('/') + NewestListName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(NewestListMaxBytes).trimmed();
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

void InstallFolder::RememberList(const QString& dir, const QDateTime& issued) {
    const QDateTime known = NewestList(dir);
    // Writes nothing for an invalid time, for a time no newer than the stored one, or for a folder
    // that is not Writable, a Managed one included.
    if (!issued.isValid() || (known.isValid() && known >= issued) || Probe(dir) != State::Writable)
        return;
    if (!QDir(dir).mkpath(PrivateName))
        return;
    // QSaveFile replaces the old file only on commit, so a reader never sees a half-written time.
    QSaveFile file(PrivateDir(dir) + QLatin1Char('/') + NewestListName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(issued.toUTC().toString(Qt::ISODate).toLatin1() + '\n');
        file.commit();
    }
}

// Example: "bin/app" passes; "a//b" and "a/" fail on an empty part, and "." or ".." fail because
// they end with a dot.
bool InstallFolder::IsSafeRelativeName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : name) {
        // Backslashes and colons are folder and drive separators elsewhere.
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Trailing dots and blanks vanish on some file systems, turning ".. " into "..".
        if (part.isEmpty() || part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return false;
    }
    return true;
}
