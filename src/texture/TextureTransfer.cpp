/*
 * Moves textures between the graphic database and picture files on disk. Export decodes a
 * texture's stored colour into a 32-bit BMP plus a mask file beside it. The batch export repeats
 * that per index, reports through an Observer and flushes every file once at the end through a
 * FileBatch. Import loads a picture with its mask, and StoreSameSize re-encodes it in the
 * texture's own header type, keeping unchanged blocks. The remaining functions only build
 * user-facing messages.
 */
#include "texture/TextureTransfer.h"
#include "db/FileBatch.h"
#include "db/FileError.h"

#include "db/GraphicDB.h"
#include "texture/KeptBlocks.h"
#include "texture/MaskFile.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureEncoder.h"
#include "texture/TexturePicture.h"

#include <QDir>
#include "texture/TxurHeader.h"

QString TextureTransfer::ExportPath(const QString& folder, int index) {
    QString base = folder;
    // An empty folder gives a bare file name, and a folder already ending in either separator gets
    // no second one. Example: folder "out" and index 26 give "out/TXUR001A.BMP".
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    return base + QString::asprintf("TXUR%04X.BMP", index);
}

TextureTransfer::ExportStatus TextureTransfer::ExportTexture(const GraphicDB& db, int index,
                                                             const QString& path, FileError* error) {
    const int section = TexturePicture::TextureSection(db);
    if (section < 0 || !db.HasElement(section, index))
        return ExportStatus::NoElement;
    // The stored colour as it stands, so that importing the file unchanged stores the same bytes.
    const QImage picture = TexturePicture::LoadStraightPicture(db, index);
    // A null picture means the element exists but gave no picture, and nothing is written.
    if (picture.isNull())
        return ExportStatus::Undecodable;
    if (!PictureFile::SaveBmp32(path, picture, error))
        return ExportStatus::SaveFailed;
    // The mask is written only after the BMP saved; a mask failure does not remove the BMP.
    return MaskFile::SaveMaskFile(path, picture, error) ? ExportStatus::Ok : ExportStatus::MaskFailed;
}

TextureTransfer::PictureStatus TextureTransfer::LoadPicture(const QString& path, QImage& picture,
                                                            QString* why) {
    picture = PictureFile::LoadStraight(path, why);
    if (picture.isNull())
        return PictureStatus::LoadFailed;
    // MaskNotApplied leaves the loaded, unmasked picture in `picture`; only LoadFailed leaves it
    // null.
    return MaskFile::ApplyMaskFile(path, picture) ? PictureStatus::Ok : PictureStatus::MaskNotApplied;
}

TextureTransfer::StoreStatus TextureTransfer::StoreSameSize(GraphicDB& db, int index, const QImage& picture) {
    const int section = TexturePicture::TextureSection(db);
    const auto header = TexturePicture::TextureHeader(db, index);
    // Without a section or a readable header there is nothing to overwrite.
    if (section < 0 || !header)
        return StoreStatus::NoElement;
    // The picture must match the header's width and height exactly; resizing is left to the
    // caller.
    if (picture.size() != QSize(header->width, header->height))
        return StoreStatus::SizeDiffers;
    auto element = TextureEncoder::EncodeTexture(*header, picture);
    if (!element)
        return StoreStatus::EncodeFailed;
    // This compares against the element still in the database, so it must run before SetElement
    // replaces it.
    KeptBlocks::KeepUnchanged(db.GetElement(section, index), *element, picture);
    return db.SetElement(section, index, *element) == DbOk ? StoreStatus::Stored : StoreStatus::StoreFailed;
}

TextureTransfer::BatchResult TextureTransfer::ExportTextures(const GraphicDB& db, const QList<int>& indices,
                                                             const QString& folder,
                                                             const Observer& observer) {
    BatchResult result;
    // Returns before the end of the loop never reach finish(), so only a batch that got through
    // every index is flushed.
    FileBatch durable; // every file atomic, all flushed to disk once at the end
    for (int index : indices) {
        const QString path = ExportPath(folder, index);
        // step receives the count done so far. Returning false stops before this texture and
        // leaves earlier files written.
        if (observer.step && !observer.step(result.done, QStringLiteral("Exporting: ") + path)) {
            result.cancelled = true;
            return result;
        }
        FileError error;
        switch (ExportTexture(db, index, path, &error)) {
        case ExportStatus::NoElement:
            // A missing texture ends the batch without a message, with completed left false.
            return result;
        case ExportStatus::Undecodable:
            // Skipped textures are not counted in done.
            ++result.skipped;
            if (observer.message)
                observer.message(Undecodable(index));
            continue;
        case ExportStatus::SaveFailed:
            if (observer.message)
                observer.message(ErrorSaving(path, error.cause));
            return result;
        case ExportStatus::MaskFailed:
            // When the cause would repeat for every following file, the warning carries the stop
            // note and the batch ends.
            if (error.repeats()) {
                if (observer.message)
                    observer.message(ErrorCreatingMask(path, error.cause) + u'\n' + FileError::StopNote());
                return result;
            }
            if (observer.message)
                observer.message(ErrorCreatingMask(path, error.cause));
            // After a mask failure that will not repeat, the texture still counts as done.
            break;
        case ExportStatus::Ok:
            break;
        }
        ++result.done;
    }
    result.completed = true;
    // synced reflects only the final flush; each file was already written before it.
    result.synced = durable.finish();
    if (!result.synced && observer.message)
        observer.message(ErrorSyncing(folder));
    return result;
}

QString TextureTransfer::Undecodable(int index) {
    return QString::asprintf("TXUR%04X holds no picture that can be decoded; it was not exported.", index);
}

QString TextureTransfer::ErrorSyncing(const QString& folder) {
    return QStringLiteral("Error writing the exported files to disk in ") + folder;
}

QString TextureTransfer::ErrorSaving(const QString& path, const QString& cause) {
    return FileError::WithCause(QStringLiteral("Error saving ") + path, cause);
}

QString TextureTransfer::ErrorCreatingMask(const QString& path, const QString& cause) {
    return FileError::WithCause(QStringLiteral("Error creating Transparent Mask file ") + path, cause);
}

QString TextureTransfer::NoPictureFor(const QString& folder, int element) {
    // Example: element 10 gives "TXUR000A", followed by one name per extension PictureFile offers.
    const QString base = QString::asprintf("TXUR%04X", element);
    QStringList names;
    for (const QString& extension : PictureFile::Extensions())
        names.append(base + u'.' + extension);
    return QStringLiteral("No picture for %1 in %2.\nLooked for %3 (in any letter case).")
        .arg(base, QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}

QString TextureTransfer::ErrorLoading(const QString& path, const QString& cause) {
    return FileError::WithCause(QStringLiteral("Error loading ") + path, cause);
}

QString TextureTransfer::ErrorReadingMask(const QString& path) {
    return QStringLiteral("Error reading Transparent Mask file ") + path +
           QStringLiteral("\nTransparent Mask not applied");
}

QString TextureTransfer::StoppedAfter(int done, int total) {
    return QStringLiteral("Stopped after %1 of %2 textures.").arg(done).arg(total);
}
