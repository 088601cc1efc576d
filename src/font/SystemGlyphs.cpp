/*
 * Renders whole pages of white glyphs for each face and trim pair, and caches them in one table
 * that glyph and glyphs share, so repeated lookups reuse a rendering.
 */
#include "font/SystemGlyphs.h"
#include "font/GlyphRenderer.h"

SystemGlyphs::SystemGlyphs(FontFaces faces, int page, int height)
    : m_faces(std::move(faces)), m_page(page), m_height(height) {}

const QList<QImage>& SystemGlyphs::glyphs(int face, int top, int bottom) {
    // The face fills the upper 32 bits and each trim 16 bits; face 2, top 1, bottom 3 pack to
    // 0x0000000200010003.
    const quint64 key = quint64(quint32(face)) << 32 | quint64(quint16(top)) << 16 | quint16(bottom);
    auto found = m_cache.find(key);
    // Render runs only when the cache has no entry for the key.
    if (found == m_cache.end())
        found = m_cache.insert(key, Render(face, top, bottom));
    return *found;
}

QImage SystemGlyphs::glyph(int face, int slot, int top, int bottom) {
    const QList<QImage>& page = glyphs(face, top, bottom);
    return slot >= 0 && slot < page.size() ? page[slot] : QImage();
}

QList<QImage> SystemGlyphs::Render(int face, int top, int bottom) const {
    QList<QImage> page(256);
    const QString family = m_faces.family(face);
    // An unknown face gives 256 null images, which are cached like any other page.
    if (family.isEmpty())
        return page;
    const QFont font = GlyphRenderer::FontFor(family, m_height);
    for (int slot = 0; slot < 256; ++slot)
        page[slot] = GlyphRenderer::RenderSystemGlyph(font, char16_t((m_page & 0xFF00) + slot), Qt::white,
                                                      top, bottom, m_height);
    return page;
}
