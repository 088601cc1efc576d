#pragma once
#include <QByteArray>
#include <QList>

class GraphicDB;

// Adding and deleting whole textures in the TXUR section.
class TextureSlots {
  public:
    static constexpr int DefaultWidth = 480;
    static constexpr int DefaultHeight = 234;

    // A new texture: "BMP32bit", 480 x 234, all pixels transparent black
    // (whole element, header in file order).
    static QByteArray NewTextureDefaults();

    // Stores `element` in the section's first free slot, appending a slot
    // when none is free. The new index, or -1 (nothing changed) when there
    // is no TXUR section or the store fails.
    static int AddTexture(GraphicDB& db, const QByteArray& element);

    // Why a texture cannot be deleted; empty `usedBy` and ok when it was.
    struct DeleteResult {
        bool ok = false;
        QList<int> usedBy; // the images that name the texture
    };
    // Empties the texture's slot (trailing empty slots are dropped) unless an
    // image uses it or there is no such texture.
    static DeleteResult DeleteTexture(GraphicDB& db, int index);
    // Message for a refused delete: "Texture xxxx is used by IMAGxxxx, ...".
    static QString UsedMessage(int index, const QList<int>& usedBy);
};
