#pragma once
#include <QString>

class GraphicDB;

// Font strip files ("BFNT%04X.BMP"): a base font element written out as its
// strip in a 32-bit BMP, and any picture file packed back into the element.
// The view and vxgtool both go through here; the messages are the editor's.
class FontStripFile {
  public:
    enum class Result { Done, NoElement, SaveFailed, LoadFailed, BuildFailed, UpdateFailed };

    static QString FileName(int element);

    // `why` says why a strip could not be written or a picture not loaded.
    static Result Export(const GraphicDB& db, int section, int element, const QString& path,
                         QString* why = nullptr);
    // One undoable change of the element; `why` says why a strip could not be packed.
    static Result Import(GraphicDB& db, int section, int element, const QString& path,
                         QString* why = nullptr);
    // Packs `strip` into the element: BuildFailed, UpdateFailed or Done.
    static Result Store(GraphicDB& db, int section, int element, const class QImage& strip,
                        QString* why = nullptr);

    // What the user is told: "done" / "Done", "Error saving PATH", "Error loading PATH" (both with the cause
    // below), "Error loading BFNT" (with the reason on a second line), "Error updating DB".
    static QString Message(Result result, const QString& path, bool exporting,
                           const QString& why = QString());
};
