#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class DbStore;

// What a recolour touches: which textures, and whether text colours (TXCO)
// and the colour fields of widget records take part.
//
// Textures are all, none, or chosen: by index or range ("5", "0x10-0x1F"),
// or by widget section ("FBTN": every texture the images of that section's
// records use). Textures that look like photographs are left out unless
// chosen by index: a hue shift rarely suits a photograph.
struct RecolourScope {
    enum class Textures { All, None, Chosen };

    Textures textures = Textures::All;
    struct Range {
        int first = 0;
        int last = 0; // inclusive
    };
    QList<Range> ranges;        // chosen by index, as given
    QList<QByteArray> sections; // chosen by widget section code
    bool colours = true;
    bool widgets = true;

    // More distinct colours than this make a texture a photograph.
    static constexpr int PhotoColours = 4096;

    // "all", "none" or a comma-separated list of the items above; nothing,
    // with `error` set, for anything else.
    static std::optional<RecolourScope> ParseTextures(const QString& text, QString* error);
    // The texture choice as ParseTextures reads it back.
    QString texturesText() const;

    // The first item of a chosen list that names nothing in `db` (a
    // section code it has no section of, an index or range holding no
    // texture), as given; empty when every item names something. A list
    // that chooses nothing the user can see would recolour nothing silently.
    QString Unmatched(const DbStore& db) const;
    // Existing textures in scope, ascending, each once.
    QList<int> TextureIndices(const DbStore& db) const;
    // Whether a photograph among them is taken all the same.
    bool chosenByIndex(int texture) const;

    // Textures the images of every record of the sections `codes` use.
    static QList<int> TexturesUsedBy(const DbStore& db, const QList<QByteArray>& codes);
};
