/*
 * Converts between stored image records and editable ImageSettings, and writes settings back.
 * CorrectEntry pulls an entry's rectangle inside its texture, and WholeTexture builds an entry
 * covering a whole texture. Apply changes only a copy of the stored record, and Store combines
 * lookup, Apply and SetElement, succeeding only if each step does.
 */
#include "texture/ImageEdit.h"

#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"
#include "texture/TexturePicture.h"
#include "texture/TxurHeader.h"

ImageSettings ImageEdit::FromRecord(const ImageRecord& record) {
    ImageSettings s;
    s.width = record.width();
    s.height = record.height();
    s.hStretch = record.hStretch();
    s.vStretch = record.vStretch();
    s.flags = record.flags();
    s.time = record.time();
    s.entries = record.entries();
    return s;
}

bool ImageEdit::CorrectEntry(const GraphicDB& db, ImageEntry& entry) {
    const auto header = TexturePicture::TextureHeader(db, entry.texture);
    if (!header)
        return false;
    // right and bottom are clamped to the last pixel. For example, a width of 64 allows right up
    // to 63. qMax keeps a zero-size texture at 0 instead of wrapping.
    entry.right = qMin<uint16_t>(entry.right, uint16_t(qMax(int(header->width) - 1, 0)));
    entry.bottom = qMin<uint16_t>(entry.bottom, uint16_t(qMax(int(header->height) - 1, 0)));
    // If clamping moved right below left, left is reset to 0 so the rectangle stays ordered. The
    // same applies to bottom and top.
    if (entry.right < entry.left)
        entry.left = 0;
    if (entry.bottom < entry.top)
        entry.top = 0;
    return true;
}

std::optional<ImageEntry> ImageEdit::WholeTexture(const GraphicDB& db, int texture) {
    const auto header = TexturePicture::TextureHeader(db, texture);
    // The texture number must fit the entry's 16-bit field.
    if (!header || texture < 0 || texture > 0xFFFF)
        return std::nullopt;
    ImageEntry e;
    e.texture = uint16_t(texture);
    e.right = uint16_t(qMax(int(header->width) - 1, 0));
    e.bottom = uint16_t(qMax(int(header->height) - 1, 0));
    return e;
}

std::optional<ImageRecord> ImageEdit::Apply(const ImageRecord& stored, const ImageSettings& settings) {
    ImageRecord record = stored;
    // If setEntries refuses, nothing is returned and the stored record is untouched, because only
    // the copy was changed.
    if (!record.setEntries(settings.entries))
        return std::nullopt;
    // The casts keep only the low bits of out-of-range settings.
    record.setWidth(uint16_t(settings.width));
    record.setHeight(uint16_t(settings.height));
    record.setHStretch(uint8_t(settings.hStretch));
    record.setVStretch(uint8_t(settings.vStretch));
    // Flags and time apply only to a slide show of more than one entry. A single entry stores 0
    // for both.
    const bool slideShow = settings.entries.size() > 1;
    record.setFlags(slideShow ? uint8_t(settings.flags) : 0);
    record.setTime(slideShow ? uint16_t(settings.time) : 0);
    return record;
}

bool ImageEdit::Store(GraphicDB& db, int image, const ImageSettings& settings) {
    const int section = ImagePicture::ImageSection(db);
    if (section < 0 || !db.HasElement(section, image))
        return false;
    const auto record = Apply(ImageRecord(db.GetElement(section, image)), settings);
    // Succeeds only when SetElement returns DbOk, and the change is labelled with the element's
    // four-digit hexadecimal number.
    return record && db.SetElement(section, image, record->bytes(),
                                   QString::asprintf("Modify IMAG%04X", image)) == DbOk;
}
