/*
 * Writes a database, then refreshes the .inf descriptor beside it, both under one lock. The
 * checksum tap sums the bytes as they go out, so the descriptor's size and checksum come from the
 * write itself, not a reread. The GraphicDB overload runs this through SaveWith, and ErrorMessage
 * turns a result into user text.
 */
#include "descriptor/DatabaseSave.h"
#include "db/GraphicDB.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/DbStatusText.h"
#include "db/SaveLock.h"
#include "descriptor/ChecksumTap.h"
#include "descriptor/DescriptorFile.h"

#include <QDir>

DatabaseSave::SaveResult DatabaseSave::Save(DbStore& db, const QString& path, bool compressed) {
    SaveResult result;
    // The database and its descriptor are written under one lock, so that
    // two saves of the same file at once never leave a descriptor that
    // describes the other one's file.
    SaveLock lock(path);
    // A held or unusable lock gives DbCannotCreate with acquire's reason, and nothing is written.
    if (!lock.acquire(SaveLock::DefaultWaitMs, &result.systemError)) {
        result.status = DbCannotCreate;
        return result;
    }
    ChecksumTap checksum;
    result.status = DatabaseFile::Save(db, path, compressed, &checksum, &result.systemError);
    // The descriptor is touched only after a successful write; if it fails, status stays DbOk with
    // descriptor false.
    if (result.status == DbOk)
        result.descriptor =
            DescriptorFile::UpdateDescriptor(path, checksum.written(), checksum.crc(), &result.systemError);
    return result;
}

QString DatabaseSave::ErrorMessage(const QString& path, const SaveResult& result) {
    if (result.status != DbOk)
        return DbStatusText::SaveError(path, result.status, result.systemError);
    if (!result.descriptor)
        return QStringLiteral(
                   "The database was saved to %1, but its descriptor file %1.inf could not be written%2.")
            .arg(QDir::toNativeSeparators(path),
                 result.systemError.isEmpty() ? QString() : QStringLiteral(": ") + result.systemError);
    return {};
}

DatabaseSave::SaveResult DatabaseSave::Save(GraphicDB& db, const QString& path, bool compressed) {
    SaveResult result;
    // The lambda copies the full result out, since SaveWith sees only the status.
    db.SaveWith([&](DbStore& store) {
        result = Save(store, path, compressed);
        return result.status;
    });
    return result;
}
