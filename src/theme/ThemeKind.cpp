/*
 * Sorts a section by the first four bytes of its name; any other name is a Record when RecordJson
 * has a field table for it and Bytes otherwise.
 */
#include "theme/ThemeKind.h"
#include "theme/RecordJson.h"

ThemeKind ThemeKinds::Of(const QByteArray& sectionName) {
    const QByteArray code = sectionName.left(4);
    if (code == "TXUR")
        return ThemeKind::Texture;
    if (code == "IMAG")
        return ThemeKind::Image;
    if (code == "TEXT")
        return ThemeKind::Texts;
    if (code == "TXCO")
        return ThemeKind::Colours;
    if (code == "RAWD")
        return ThemeKind::Archive;
    if (code == "BFNT")
        return ThemeKind::Font;
    return RecordJson::TableFor(sectionName).empty() ? ThemeKind::Bytes : ThemeKind::Record;
}
