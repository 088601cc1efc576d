#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class GraphicDB;
struct FileError;

// Texture export and import, one texture at a time and as batches; the list
// view and vxgtool share them. Messages are the system's own texts.
class TextureTransfer {
  public:
    // folder + "TXURxxxx.BMP"; both separators are accepted in `folder`.
    static QString ExportPath(const QString& folder, int index);

    // Undecodable: the texture is there but gives no picture (a size no
    // picture can have, or no memory for it).
    enum class ExportStatus { Ok, NoElement, Undecodable, SaveFailed, MaskFailed };
    // Writes the texture as a 32-bit BMP and its mask file beside it;
    // `error` says why a file was not written.
    static ExportStatus ExportTexture(const GraphicDB& db, int index, const QString& path,
                                      FileError* error = nullptr);

    enum class PictureStatus { Ok, LoadFailed, MaskNotApplied };
    // The picture at `path` with its mask applied, in the file's straight
    // colour (ARGB32), so a picture of the texture's size is stored exactly
    // as the file holds it; MaskNotApplied still hands back the unmasked
    // picture. `why` says why a picture could not be loaded.
    static PictureStatus LoadPicture(const QString& path, QImage& picture, QString* why = nullptr);

    enum class StoreStatus { Stored, SizeDiffers, NoElement, EncodeFailed, StoreFailed };
    // Encodes a picture of the texture's own size in the texture's own type
    // and stores it; any other size is left to the caller (SizeDiffers).
    // Blocks the picture shows exactly as stored keep their bytes.
    static StoreStatus StoreSameSize(GraphicDB& db, int index, const QImage& picture);

    // What a batch reports: `step` before each texture (false stops the batch
    // there, what was done stays done) and the messages to show.
    struct Observer {
        std::function<bool(int done, const QString& text)> step;
        std::function<void(const QString& message)> message;
    };
    struct BatchResult {
        int done = 0;
        bool completed = false; // every texture was handled (a failed mask still counts)
        bool cancelled = false;
        int skipped = 0;    // present textures that decoded to nothing (each reported)
        bool synced = true; // the written files reached the disk (reported when not)
    };
    // Exports the textures in order. A missing texture ends the batch
    // silently; a present one that decodes to nothing is reported and the
    // batch goes on; a failed picture save ends it with "Error saving PATH"
    // and the cause; a failed mask warns and goes on, unless every further
    // file would fail the same way (no space, no permission): then it stops.
    // The files are made durable once at the end; a failure there is reported.
    static BatchResult ExportTextures(const GraphicDB& db, const QList<int>& indices, const QString& folder,
                                      const Observer& observer);

    // The described first line, then the cause when known.
    static QString ErrorSaving(const QString& path, const QString& cause = {});
    static QString Undecodable(int index);
    static QString ErrorSyncing(const QString& folder);
    static QString ErrorCreatingMask(const QString& path, const QString& cause = {});
    // A folder import found no picture for the texture: names what it looked for.
    static QString NoPictureFor(const QString& folder, int element);
    static QString ErrorLoading(const QString& path, const QString& cause = {});
    static QString ErrorReadingMask(const QString& path);
    // "Stopped after N of M textures." for a batch that ended early.
    static QString StoppedAfter(int done, int total);
};
