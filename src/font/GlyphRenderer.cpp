/*
 * Renders single characters of a desktop font as images at a given height, and recolours such
 * images. RenderSystemGlyph draws at the font's own metrics, cuts the trimmed rows and then scales
 * the rest to the target height. Tint gives a white premultiplied glyph another ink.
 */
#include "font/GlyphRenderer.h"

#include <QFontMetrics>
#include <QPainter>

QFont GlyphRenderer::FontFor(const QString& family, int height) {
    QFont font(family);
    // The pixel size is at least 1, so a zero or negative height still yields a usable font.
    font.setPixelSize(qMax(1, height));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage GlyphRenderer::RenderSystemGlyph(const QFont& font, char16_t code, const QColor& ink, int top,
                                        int bottom, int height) {
    const QFontMetrics metrics(font);
    const QString text(QChar{code});
    const int width = metrics.horizontalAdvance(text);
    const int lineHeight = metrics.height();
    const int rows = lineHeight - top - bottom;
    if (width <= 0 || lineHeight <= 0 || rows <= 0 || height <= 0 || top < 0 || bottom < 0)
        return {};
    QImage drawn(width, lineHeight, QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull())
        return {};
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(ink);
        // Drawing at the ascent puts the baseline where the font's metrics expect it, so the
        // line-height picture holds both ascenders and descenders.
        painter.drawText(0, metrics.ascent(), text);
    }
    const QImage trimmed = drawn.copy(0, top, width, rows);
    // The width scales with the height ratio to keep proportions: an advance of 10 over 20 rows
    // scaled to 16 rows gives 8 columns.
    const int scaledWidth = int(qint64(height) * width / rows);
    if (scaledWidth <= 0)
        return {};
    // A glyph already at the target size is returned unscaled.
    if (scaledWidth == width && rows == height)
        return trimmed;
    return trimmed.scaled(scaledWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage GlyphRenderer::Tint(const QImage& white, const QColor& ink) {
    if (white.isNull())
        return {};
    QImage tinted = white.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int red = ink.red(), green = ink.green(), blue = ink.blue();
    for (int y = 0; y < tinted.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const int a = qAlpha(row[x]);
            // A premultiplied white glyph carries its coverage in alpha; multiplying each ink
            // channel by alpha keeps the result premultiplied, so red 200 at alpha 128 becomes
            // 100.
            row[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
        }
    }
    return tinted;
}
