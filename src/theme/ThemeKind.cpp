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
    // Base fonts carry a texture and offsets into themselves; kept whole.
    if (code == "BFNT")
        return ThemeKind::Bytes;
    return RecordJson::TableFor(sectionName).empty() ? ThemeKind::Bytes : ThemeKind::Record;
}
