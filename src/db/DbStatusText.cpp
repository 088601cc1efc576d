/*
 * Turns DbStatus codes into phrases and builds the load and save messages users see. Cause maps
 * each known code and calls any other number "unknown error". Both message builders share one
 * layout: the code on the first line, then the file, the cause and any system words.
 */
#include "db/DbStatusText.h"
#include "db/DbStatus.h"

#include <QDir>

QString DbStatusText::Cause(int status) {
    switch (status) {
    case DbOk:
        return QStringLiteral("no error");
    case DbBadMagic:
        return QStringLiteral("the file is not a VXG database (it does not begin with GDBF2000)");
    case DbOutOfMemory:
        return QStringLiteral("not enough memory: the database would hold more than a load may, or the "
                              "system has no more to give");
    case DbCannotOpen:
        return QStringLiteral("the file cannot be opened for reading");
    case DbCannotCreate:
        return QStringLiteral("the file cannot be created for writing");
    case DbTooShort:
        return QStringLiteral(
            "the file ends too early: its tables point past its end, or it is damaged or cut short");
    case DbWriteFailed:
        return QStringLiteral("writing the file failed");
    case DbBadSection:
        return QStringLiteral("the section does not exist");
    case DbBadElement:
        return QStringLiteral("the element does not exist");
    case DbTooLarge:
        return QStringLiteral(
            "the database is too large for its file format (an element or a section reaches 4 GiB)");
    default:
        return QStringLiteral("unknown error");
    }
}

QString DbStatusText::LoadError(const QString& path, int status, const QString& systemCause) {
    // The two-argument arg fills %2 and %3 in one pass, so a '%' inside the path is never replaced
    // in turn.
    QString text = QStringLiteral("Error loading VXG file. code : %1\n%2: %3")
                       .arg(status)
                       .arg(QDir::toNativeSeparators(path), Cause(status));
    // For example, status -5 on "a/b.vxg" with system cause "Input/output error" gives "code :
    // -5", then a line with the path in native separators (a\b.vxg on Windows), ": the file ends
    // too early...", " (Input/output error)" and a closing period.
    if (!systemCause.isEmpty())
        text += QStringLiteral(" (%1)").arg(systemCause);
    return text + u'.';
}

// Same layout as LoadError, with "saving" in the first line.
QString DbStatusText::SaveError(const QString& path, int status, const QString& systemCause) {
    QString text = QStringLiteral("Error saving VXG file. code : %1\n%2: %3")
                       .arg(status)
                       .arg(QDir::toNativeSeparators(path), Cause(status));
    if (!systemCause.isEmpty())
        text += QStringLiteral(" (%1)").arg(systemCause);
    return text + u'.';
}
