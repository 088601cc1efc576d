#include "update/DatabaseSave.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "update/ChecksumTap.h"
#include "update/DescriptorFile.h"

DatabaseSave::SaveResult DatabaseSave::Save(GraphicDB& db, const QString& path, bool compressed) {
    SaveResult result;
    ChecksumTap checksum;
    result.status = DatabaseFile::Save(db, path, compressed, &checksum);
    if (result.status == DbOk)
        result.descriptor = DescriptorFile::UpdateDescriptor(path, checksum.written(), checksum.crc());
    return result;
}
