#pragma once
#include <QHash>
#include <QList>

class GraphicDB;

// Which images use which textures, for every texture at once: lists and
// commands that show the users of thousands of textures read the image
// section once instead of once per texture.
class TextureUsage {
public:
    // Texture index -> ascending IMAG element indices that name it (each once).
    // Textures no image uses have no entry.
    static QHash<int, QList<int>> UsedBy(const GraphicDB& db);
};
