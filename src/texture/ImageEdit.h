#pragma once
#include "texture/ImageRecord.h"
#include "texture/ImageSettings.h"

#include <optional>

class GraphicDB;

// The image editor's rules, shared by the dialog and vxgtool.
class ImageEdit {
  public:
    // The settings an image record holds now (readable entries only).
    static ImageSettings FromRecord(const ImageRecord& record);

    // The row corrections of the editor: right and bottom at most the
    // texture's last column and row; a left (top) beyond the right (bottom)
    // becomes 0. False, with the entry unchanged, when the texture does not exist.
    static bool CorrectEntry(const GraphicDB& db, ImageEntry& entry);
    // An entry covering the whole of `texture` (nothing when it does not exist).
    static std::optional<ImageEntry> WholeTexture(const GraphicDB& db, int texture);

    // `stored` reshaped to the settings: a single entry writes flags 0 and
    // time 0. Nothing when there are no entries or more than 255.
    static std::optional<ImageRecord> Apply(const ImageRecord& stored, const ImageSettings& settings);
    // Apply() on image `image` and one SetElement; false when the image
    // section or element is missing, Apply() refuses or the store fails.
    static bool Store(GraphicDB& db, int image, const ImageSettings& settings);
};
