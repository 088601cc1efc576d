/*
 * Builds the sample's base-font and FONT records. Pages lists each Unicode page at each height.
 * BaseFont renders one page's 256 characters into a strip and packs it. FontElements writes one
 * block table per height, whose blocks name those base fonts by their position in Pages. Without a
 * GUI application, hollow boxes replace rendered glyphs.
 */
#include "sample/SampleFontPages.h"
#include "db/ByteBuffer.h"
#include "font/BfntBuilder.h"
#include "font/FontStrip.h"
#include "font/GlyphRenderer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>

namespace {

constexpr int Heights[] = {16, 24};
constexpr int HighBytes[] = {0x00, 0x03, 0x04};
const char* const DejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// DejaVu Sans from its file when it is there, so every machine draws the same glyphs.
QString SampleFamily() {
    // This runs once; if the file is absent, the id is invalid, no families come back, and the
    // family is asked for by name.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(DejaVuPath));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return family;
}

bool CanRenderText() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// A character the sample defines: printable, and drawn by the font.
bool Wanted(const QRawFont& raw, char16_t code) {
    // Skips C0 controls, DEL, the C1 range (0x7F to 0x9F) and the soft hyphen; with no raw font,
    // every other code counts.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xAD)
        return false;
    return !raw.isValid() || raw.supportsCharacter(QChar(code));
}

// Without a GUI application there are no fonts: a hollow box per character
// keeps the records real in shape (benchmarks build the sample that way).
QImage BoxGlyph(int height) {
    // A 16-pixel height gives an 8x16 image whose outline runs along rows 2 and 13 and columns 0
    // and 6.
    const int width = qMax(2, height / 2);
    QImage glyph(width, height, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    for (int y = 2; y < height - 2; ++y)
        for (int x = 0; x < width - 1; ++x)
            if (y == 2 || y == height - 3 || x == 0 || x == width - 2)
                glyph.setPixel(x, y, qRgba(255, 255, 255, 255));
    return glyph;
}

} // namespace

QList<SampleFontPages::Page> SampleFontPages::Pages() {
    QList<Page> pages;
    for (int height : Heights)
        for (int highByte : HighBytes)
            pages.append({highByte, height});
    return pages;
}

QByteArray SampleFontPages::BaseFont(const Page& page) {
    const bool text = CanRenderText();
    const QFont font = text ? GlyphRenderer::FontFor(SampleFamily(), page.height) : QFont();
    const QRawFont raw = text ? QRawFont::fromFont(font) : QRawFont();
    QList<QImage> glyphs(256);
    for (int slot = 0; slot < 256; ++slot) {
        // Page and slot form the code, so page 0x03, slot 0x91 gives U+0391; unwanted slots stay
        // null images.
        const char16_t code = char16_t(page.highByte << 8 | slot);
        if (!Wanted(raw, code))
            continue;
        glyphs[slot] = text ? GlyphRenderer::RenderSystemGlyph(font, code, Qt::white, 0, 0, page.height)
                            : BoxGlyph(page.height);
    }
    int baseline = page.height / 5;
    if (text) {
        const QFontMetrics metrics(font);
        // The descent is scaled to the page height, so a descent of 4 in a 19-pixel line at height
        // 16 gives 3; qMax guards against a zero height.
        baseline = metrics.descent() * page.height / qMax(1, metrics.height());
    }
    const QImage strip = FontStrip::Compose(page.height, baseline, glyphs);
    // A failed build yields an empty element.
    return BfntBuilder::BuildBfnt(strip).value_or(QByteArray());
}

QList<QByteArray> SampleFontPages::FontElements() {
    QList<QByteArray> elements;
    const int blocks = int(std::size(HighBytes));
    for (int h = 0; h < int(std::size(Heights)); ++h) {
        // Header, the block table at 12, then one 4-byte block per page.
        const int table = 12, first = table + 256 * 4;
        ByteBuffer out(QByteArray(first + 4 * blocks, '\0'));
        out.setU16(0, 8);
        out.setU16(2, 1 + 256);
        out.setU16(4, uint16_t(Heights[h]));
        out.setU8(6, uint8_t(blocks));
        out.setU32(8, table);
        for (int k = 0; k < 256; ++k)
            out.setU32(table + 4 * k, k < blocks ? uint32_t(first + 4 * k) : 0xFFFFFFFFu);
        for (int k = 0; k < blocks; ++k) {
            out.setU16(first + 4 * k, uint16_t(HighBytes[k]));
            // Base font index h * blocks + k follows Pages order, so at height 24 the blocks name
            // fonts 3, 4 and 5.
            out.setU16(first + 4 * k + 2, uint16_t(h * blocks + k));
        }
        elements.append(out.bytes());
    }
    return elements;
}
