/*
 * Saves the database through a checksum tap, so the written length and checksum come from the
 * write itself, then refreshes the descriptor from them. ErrorMessage turns the result into text
 * for the user.
 */
#include "update/DatabaseSave.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/DbStatusText.h"
#include "update/ChecksumTap.h"
#include "update/DescriptorFile.h"

#include <QDir>

DatabaseSave::SaveResult DatabaseSave::Save(DbStore& db, const QString& path, bool compressed) {
    SaveResult result;
    ChecksumTap checksum;
    result.status = DatabaseFile::Save(db, path, compressed, &checksum, &result.systemError);
    // The descriptor is only touched after a successful save; otherwise descriptor stays false.
    if (result.status == DbOk)
        result.descriptor = DescriptorFile::UpdateDescriptor(path, checksum.written(), checksum.crc());
    return result;
}

// An empty string means success. A failed save is reported before any descriptor failure.
QString DatabaseSave::ErrorMessage(const QString& path, const SaveResult& result) {
    if (result.status != DbOk)
        return DbStatusText::SaveError(path, result.status, result.systemError);
    if (!result.descriptor)
        return QStringLiteral("The database was saved to %1, but its descriptor file %1.inf could not be written.")
            .arg(QDir::toNativeSeparators(path));
    return {};
}
