#pragma once
#include <QList>
#include <QString>

class GraphicDB;
class ImageRecord;
struct ImageEntry;

// The texts the image list, the image editor and vxgtool show for images and
// the textures they cut from, so all three read alike.
class ImageDescription {
  public:
    // The texture's type name, or "N/A" when the texture element is missing or empty.
    static QString TextureTypeText(const GraphicDB& db, int texture);
    // "-TXUR0012 DXT5(64x32)": one entry with its texture and rectangle size.
    static QString EntryLine(const GraphicDB& db, const ImageEntry& entry);
    // The "Picture" cell: one EntryLine per readable entry, joined by "\n".
    static QString PictureText(const GraphicDB& db, const ImageRecord& record);
    // Texture choices: one per non-empty texture, "%04X %s(%d%c%d)" with
    // index, type name, width, 'x' and height.
    struct TextureChoice {
        int index = 0;
        int width = 0;
        int height = 0;
        QString text;
    };
    static QList<TextureChoice> TextureChoices(const GraphicDB& db);
};
