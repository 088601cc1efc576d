#include "font/BfntBuilder.h"
#include "db/ByteBuffer.h"
#include "font/BfntRecord.h"
#include "font/FontStrip.h"

#include <QList>
#include <cmath>
#include <new>

namespace {

struct Slot {
    int begin = 0; // first strip column
    int end = 0;   // one past the last
    bool defined() const { return end - begin >= 2; }
};

struct Layout {
    QList<Slot> slotList;
    int defined = 0;      // slotList that hold a glyph
    int widest = 0;       // widest glyph in the texture, extra column included
    qint64 footprint = 0; // texture columns of every glyph, each with its separating column
    int textureWidth = 0;
    int textureHeight = 0;
};

struct Failure {
    QString why;
};

qint64 RoundUp4(qint64 n) {
    return (n + 3) / 4 * 4;
}

class StripReader {
  public:
    explicit StripReader(const QImage& strip)
        : m_strip(strip.format() == QImage::Format_ARGB32_Premultiplied
                      ? strip
                      : strip.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

    int width() const { return m_strip.width(); }
    int height() const { return m_strip.height(); }
    bool markerAt(int x) const { return !FontStrip::IsBlack(row(0)[x]); }
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(m_strip.constScanLine(y)); }
    bool isNull() const { return m_strip.isNull(); }

  private:
    QImage m_strip;
};

// The slotList from left to right: each begins at column 1 or at a marker and
// runs up to the next marker or the right edge.
QList<Slot> FindSlots(const StripReader& strip) {
    QList<Slot> slotList;
    const int w = strip.width();
    int s = 1;
    while (s < w) {
        int e = s + 1;
        while (e < w && !strip.markerAt(e))
            ++e;
        slotList.append({s, e});
        s = e;
    }
    return slotList;
}

// Glyphs counted as the size estimate counts them: a marker followed by black.
int CountMarkedGlyphs(const StripReader& strip) {
    int n = 0;
    for (int i = 1; i <= strip.width() - 2; ++i)
        if (strip.markerAt(i) && !strip.markerAt(i + 1))
            ++n;
    return n;
}

// Bands the greedy packing needs for `slotList` in a texture `textureWidth` wide.
int BandsNeeded(const QList<Slot>& slotList, int flag, int textureWidth) {
    int bands = 1, x = 1;
    for (const Slot& slot : slotList) {
        if (!slot.defined())
            continue;
        const int w = slot.end - slot.begin + flag;
        if (x + w + 1 > textureWidth) {
            ++bands;
            x = 1;
        }
        x += w + 1;
    }
    return bands;
}

// The average texture footprint of a glyph, rounded up. The estimate counts
// 256 slots; a strip of fewer slots (a short strip of a few glyphs) would
// come out at nothing or less, so its own glyphs give the average instead.
int AverageFootprint(const StripReader& strip, int n, int flag, const Layout& layout) {
    const int a = (strip.width() + n * (flag + 2) - 258) / n + 1;
    if (a > 0)
        return a;
    return int((layout.footprint + layout.defined - 1) / layout.defined);
}

// The texture size: the estimate from the average glyph, grown only where
// the estimate cannot hold the glyphs (a band too few, a glyph too wide).
std::optional<Failure> ChooseSize(const StripReader& strip, int n, int flag, Layout& layout) {
    const int h = strip.height();
    const int a = AverageFootprint(strip, n, flag, layout);
    if (a <= 0)
        return Failure{QStringLiteral("the strip is too narrow for its characters")};
    const int c = int(std::ceil(std::sqrt(double(qint64(n) * h) / double(a))));
    if (c <= 0)
        return Failure{QStringLiteral("the strip is too narrow for its characters")};
    const int r = (n + c - 1) / c;
    qint64 textureWidth = qint64(c) * a + 1;
    if (layout.widest + 2 > textureWidth)
        textureWidth = layout.widest + 2;
    if (textureWidth > BfntBuilder::MaxTextureSide)
        return Failure{QStringLiteral("the texture would be wider than 65535 texels")};
    const int bands = qMax(r, BandsNeeded(layout.slotList, flag, int(textureWidth)));
    const qint64 textureHeight = qint64(bands) * h + 1;
    if (textureHeight > BfntBuilder::MaxTextureSide)
        return Failure{QStringLiteral("the texture would be taller than 65535 texels")};
    layout.textureWidth = int(textureWidth);
    layout.textureHeight = int(textureHeight);
    return std::nullopt;
}

std::optional<Failure> Plan(const StripReader& strip, int flag, Layout& layout) {
    if (strip.isNull() || strip.width() < 2 || strip.height() < 2)
        return Failure{QStringLiteral("the picture is not a font strip")};
    if (strip.height() - 1 > 255)
        return Failure{QStringLiteral("the characters are taller than 255 rows")};
    layout.slotList = FindSlots(strip);
    if (layout.slotList.size() > BfntBuilder::MaxSlots)
        return Failure{QStringLiteral("the strip holds more than 256 characters")};
    const int n = CountMarkedGlyphs(strip);
    for (const Slot& slot : layout.slotList) {
        if (!slot.defined())
            continue;
        ++layout.defined;
        layout.widest = qMax(layout.widest, slot.end - slot.begin + flag);
        layout.footprint += slot.end - slot.begin + flag + 1;
    }
    if (n == 0 || layout.defined == 0)
        return Failure{QStringLiteral("the strip defines no character")};
    if (layout.widest > BfntBuilder::MaxGlyphWidth)
        return Failure{QStringLiteral("a character is wider than 255 texels")};
    return ChooseSize(strip, n, flag, layout);
}

void WriteHeader(ByteBuffer& out, const Layout& layout, int h, int baseline, qint64 textureSize) {
    out.setU16(0, 20);
    out.setU16(2, 258);
    out.setU16(4, uint16_t(layout.textureHeight));
    out.setU16(6, uint16_t(layout.textureWidth));
    out.setU8(8, uint8_t(h - 1));
    out.setU8(9, uint8_t(baseline));
    out.setU32(12, uint32_t(textureSize));
    out.setU32(16, BfntRecord::TexelUnsignedByte);
    out.setU32(20, BfntRecord::TextureOffset);
    out.setU32(24, BfntRecord::TableOffset);
}

// Rows H-1 down to 2 of column 0: the first marked one sets the baseline.
int FindBaseline(const StripReader& strip) {
    const int h = strip.height();
    for (int r = h - 1; r >= 2; --r)
        if (!FontStrip::IsBlack(strip.row(r)[0]))
            return h - 1 - r;
    return 0;
}

void CopyGlyph(const StripReader& strip, const Slot& slot, uchar* texture, int textureWidth, int x, int y) {
    for (int i = 0; i + 1 < strip.height(); ++i) {
        const QRgb* in = strip.row(i + 1);
        uchar* out = texture + qint64(y + i) * textureWidth + x;
        for (int c = slot.begin; c < slot.end; ++c)
            out[c - slot.begin] = uchar((qRed(in[c]) + qGreen(in[c]) + qBlue(in[c])) / 3);
    }
}

void Pack(const StripReader& strip, const Layout& layout, int flag, ByteBuffer& out, qint64 entries) {
    const int h = strip.height();
    uchar* texture = reinterpret_cast<uchar*>(out.bytes().data()) + BfntRecord::TextureOffset;
    int x = 1, y = 1, k = 0;
    for (; k < BfntRecord::SlotCount; ++k)
        out.setU32(BfntRecord::TableOffset + k * 4, uint32_t(BfntRecord::Undefined));
    k = 0;
    for (const Slot& slot : layout.slotList) {
        const int tableAt = BfntRecord::TableOffset + k++ * 4;
        if (!slot.defined())
            continue;
        const int w = slot.end - slot.begin + flag;
        if (x + w + 1 > layout.textureWidth) {
            y += h;
            x = 1;
        }
        CopyGlyph(strip, slot, texture, layout.textureWidth, x, y);
        out.setU32(tableAt, uint32_t(entries));
        out.setU8(entries + 3, uint8_t(w));
        out.setU16(entries + 4, uint16_t(x));
        out.setU16(entries + 6, uint16_t(y));
        entries += BfntRecord::EntrySize;
        x += w + 1;
    }
}

// 1 when pixel (0, 0) is marked: every glyph then gets an extra blank column.
int ExtraColumnFlag(const StripReader& strip) {
    return !strip.isNull() && strip.width() > 0 && strip.markerAt(0) ? 1 : 0;
}

} // namespace

bool BfntBuilder::CanBuild(const QImage& picture, QString* why) {
    const StripReader strip(picture);
    const int flag = ExtraColumnFlag(strip);
    Layout layout;
    const auto failure = Plan(strip, flag, layout);
    if (failure && why)
        *why = failure->why;
    return !failure;
}

std::optional<QByteArray> BfntBuilder::BuildBfnt(const QImage& picture, QString* why) {
    const StripReader strip(picture);
    const int flag = ExtraColumnFlag(strip);
    Layout layout;
    if (const auto failure = Plan(strip, flag, layout)) {
        if (why)
            *why = failure->why;
        return std::nullopt;
    }
    const qint64 textureSize = qint64(layout.textureWidth) * layout.textureHeight;
    const qint64 entries = BfntRecord::TextureOffset + RoundUp4(textureSize);
    ByteBuffer out;
    try {
        out = ByteBuffer(QByteArray(entries + qint64(layout.defined) * BfntRecord::EntrySize, '\0'));
    } catch (const std::bad_alloc&) {
        if (why)
            *why = QStringLiteral("not enough memory");
        return std::nullopt;
    }
    WriteHeader(out, layout, strip.height(), FindBaseline(strip), textureSize);
    Pack(strip, layout, flag, out, entries);
    return out.bytes();
}
