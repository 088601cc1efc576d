#pragma once
#include "font/FontFaces.h"

#include <QHash>
#include <QImage>
#include <QList>

// White glyphs of one Unicode page rendered from desktop faces at a base
// font's character height. Each face and trim setting is rendered once, all
// 256 characters together, and kept for as long as this object lives.
class SystemGlyphs {
  public:
    SystemGlyphs(FontFaces faces, int page, int height);

    const FontFaces& faces() const { return m_faces; }
    int height() const { return m_height; }
    // The page's 256 glyphs in `face` with the trims; empty pictures for an
    // unknown face and for characters of no width.
    const QList<QImage>& glyphs(int face, int top, int bottom);
    QImage glyph(int face, int slot, int top, int bottom);

  private:
    QList<QImage> Render(int face, int top, int bottom) const;

    FontFaces m_faces;
    int m_page = 0;
    int m_height = 0;
    QHash<quint64, QList<QImage>> m_cache; // face, top and bottom trim packed
};
