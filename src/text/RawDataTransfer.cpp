/*
 * Moves one RAWD entry between a RawDataRecord and a file under a chosen folder. EntryPath checks
 * the index and that the entry's data lies inside the element. It then maps the name to a path
 * with RawDataPath::Resolve and checks with StaysInside that links do not lead out of the folder.
 * Export creates subfolders and writes atomically; Import accepts only a regular file of exactly
 * the entry's size and patches the record with SetData.
 */
#include "text/RawDataTransfer.h"
#include "db/AtomicFile.h"
#include "db/DbStatus.h"
#include "db/FileError.h"
#include "db/RegularFile.h"
#include "text/RawDataPath.h"
#include "text/RawDataRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString RawDataTransfer::EntryPath(const RawDataRecord& record, int entry, const QString& folder,
                                   QString& error) {
    const RawDataEntry* info = record.Entry(entry);
    if (!info) {
        error = QStringLiteral("There is no entry %1 in this element.").arg(entry);
        return {};
    }
    if (!info->inRange) {
        error = QStringLiteral("The data of entry \"%1\" (offset %2, size %3) lies outside the element.")
                    .arg(info->name)
                    .arg(info->offset)
                    .arg(info->size);
        return {};
    }
    // For a refused name, Resolve sets error and returns an empty path, which is passed back
    // unchanged.
    const QString path = RawDataPath::Resolve(folder, info->name, error);
    if (!path.isEmpty() && !RawDataPath::StaysInside(folder, path)) {
        error =
            QStringLiteral("The file of entry \"%1\" would lie outside the chosen folder.").arg(info->name);
        return {};
    }
    return path;
}

bool RawDataTransfer::Export(const RawDataRecord& record, int entry, const QString& folder, QString& error,
                             bool* repeats) {
    const QString path = EntryPath(record, entry, folder, error);
    if (path.isEmpty())
        return false;
    // After mkpath more of the path exists, so StaysInside now follows links through folders it
    // could not resolve before.
    if (!QDir().mkpath(QFileInfo(path).path()) || !RawDataPath::StaysInside(folder, path)) {
        error = QStringLiteral("Cannot create the folder of %1.").arg(path);
        return false;
    }
    // EntryPath has already refused out-of-range entries, so an empty result here means a
    // zero-size entry, written as an empty file.
    const QByteArray data = record.Data(entry);
    FileError failure;
    if (AtomicFile::Write(path, data, &failure) != DbOk) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, failure.cause);
        // Only callers that pass a pointer learn whether the failure would recur for further
        // entries.
        if (repeats)
            *repeats = failure.repeats();
        return false;
    }
    return true;
}

bool RawDataTransfer::OpenRegularFile(QFile& file, QString& error) {
    const QString path = file.fileName();
    // A FIFO or device named like an entry would block the read forever or
    // never end: it is refused before it is opened, and once more on the open
    // handle in case it was swapped in between.
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1 is not a regular file.").arg(path);
        return false;
    }
    QString cause;
    if (!RegularFile::Open(file, &cause)) {
        error = QStringLiteral("Cannot open %1: %2").arg(path, cause);
        return false;
    }
    return true;
}

bool RawDataTransfer::Import(RawDataRecord& record, int entry, const QString& folder, QString& error) {
    const QString path = EntryPath(record, entry, folder, error);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!OpenRegularFile(file, error))
        return false;
    const qint64 expected = record.Entry(entry)->size;
    // A file one byte too long or too short is refused without reading it.
    if (file.size() != expected) {
        error = QStringLiteral("%1 has %2 bytes; the entry holds exactly %3.")
                    .arg(path)
                    .arg(file.size())
                    .arg(expected);
        return false;
    }
    const QByteArray data = file.read(expected);
    // A short read, for example a file that shrank after its size was taken, fails here rather
    // than storing partial bytes.
    if (data.size() != expected || !record.SetData(entry, data)) {
        error = QStringLiteral("Cannot read %1.").arg(path);
        return false;
    }
    return true;
}

QString RawDataTransfer::ExportFailure(const QString& name, const QString& reason) {
    // The entry name sits on the first line and the reason follows; runEntries may append a stop
    // note after it.
    return QStringLiteral("Error exporting file %1").arg(name) + u'\n' + reason;
}

QString RawDataTransfer::ImportFailure(const QString& name, const QString& reason) {
    return QStringLiteral("Error importing file %1").arg(name) + u'\n' + reason;
}
