#pragma once
#include "texture/TxurHeader.h"

#include <QImage>
#include <optional>

class GraphicDB;

// Pictures of the textures in a database's TXUR section.
class TexturePicture {
  public:
    // The decoded picture of texture `element`; empty when there is no TXUR
    // section, the slot is empty or absent, or the element is damaged.
    static QImage LoadTexturePicture(const GraphicDB& db, int element);
    // The same picture in the straight colour the texture stores (ARGB32).
    static QImage LoadStraightPicture(const GraphicDB& db, int element);

    // Rescales `picture` to the texture's size, encodes it in the texture's
    // own type and stores it (one undoable change). False, with the database
    // untouched, when the texture does not exist, its type is unknown, the
    // picture is empty or the store fails.
    static bool ReplaceTexturePicture(GraphicDB& db, int element, const QImage& picture);

    // TXUR section index, or -1.
    static int TextureSection(const GraphicDB& db);
    // The header of texture `element` (its pixels are not read); nothing when
    // there is no TXUR section, the slot is empty or absent, or too short.
    static std::optional<TxurHeader> TextureHeader(const GraphicDB& db, int element);
};
