#pragma once
#include "../font/FontFixtures.h"
#include "db/ByteBuffer.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "font/BfntBuilder.h"
#include "font/FontStrip.h"
#include "sample/SampleDatabase.h"
#include "text/TextRecord.h"

#include <QImage>
#include <QList>
#include <QString>

// The sample theme partly translated: a Polish and a Czech text (page 01,
// which the small FONT element maps to a base font holding only Ł and ł and
// the large one does not map), a Greek text with one character of page 1F
// (mapped nowhere), and text 0 made too long for fixed-text widget 0.
namespace TranslationFixture {

constexpr int LongText = 0;
constexpr int Polish = 1;
constexpr int Czech = 2;
constexpr int Greek = 4;
constexpr int SmallFont = 0;   // FONT element of the 16-texel base fonts
constexpr int LargeFont = 1;   // FONT element of the 24-texel base fonts
constexpr int PageOneFont = 6; // the BFNT element added for page 01
constexpr int WideWidget = 0;  // FXTX2006 element showing LongText in SmallFont
constexpr int WideWidgetLimit = 120;
constexpr int Height = 16;

inline QString PolishText() {
    return QString::fromUtf8("Zażółć gęślą|jaźń");
}
inline QString CzechText() {
    return QString::fromUtf8("Příliš žluťoučký kůň");
}
inline QString GreekText() {
    return QString::fromUtf8("Ἀθήνα");
}
inline QString LongTextValue() {
    return QStringLiteral("Navigation to the destination is about to begin");
}

// A 16-texel base font of page 01 defining only Ł (41) and ł (42): grey
// glyphs of 6 columns whose texels vary, so a rebuild that changes one shows.
inline QByteArray PageOneBaseFont() {
    QList<QImage> glyphs(256);
    for (int slot : {0x41, 0x42}) {
        QImage g(6, Height, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < Height; ++i)
            for (int j = 0; j < 6; ++j) {
                const int v = (slot * 37 + j * 11 + i * 5) % 256;
                g.setPixel(j, i, qRgba(v, v, v, 255));
            }
        glyphs[slot] = g;
    }
    return BfntBuilder::BuildBfnt(FontStrip::Compose(Height, 3, glyphs)).value_or(QByteArray());
}

// The small FONT element of the sample with one more block: page 01 -> PageOneFont.
inline QByteArray SmallFontElement() {
    return FontFixtures::FontElement({{0x00, 0}, {0x03, 1}, {0x04, 2}, {0x01, PageOneFont}});
}

// The container bytes of the translated sample.
inline QByteArray Bytes() {
    GraphicDB sample;
    if (sample.LoadBytes(SampleDatabase::Build(false), false) != 0)
        return {};
    QList<DbSection> sections;
    for (int s = 0; s < sample.GetSectionCount(); ++s) {
        DbSection section;
        section.name = sample.GetSectionStoredName(s);
        for (int e = 0; e < sample.GetElementCount(s); ++e)
            section.elements.append(sample.GetElement(s, e));
        const QByteArray code = section.name.left(4);
        if (code == "TEXT") {
            section.elements[LongText] = TextRecord::TextToFile(LongTextValue());
            section.elements[Polish] = TextRecord::TextToFile(PolishText());
            section.elements[Czech] = TextRecord::TextToFile(CzechText());
            section.elements[Greek] = TextRecord::TextToFile(GreekText());
        } else if (code == "BFNT") {
            section.elements.append(PageOneBaseFont());
        } else if (code == "FONT") {
            section.elements[SmallFont] = SmallFontElement();
        } else if (section.name == "FXTX2006") {
            ByteBuffer widget(section.elements[WideWidget]);
            widget.setU16(16, SmallFont);
            widget.setU32(40, LongText);
            widget.setU16(52, WideWidgetLimit);
            section.elements[WideWidget] = widget.bytes();
        }
        sections.append(section);
    }
    return ContainerFormat::Write(sample.GetHeader(), sections, false);
}

inline bool Load(GraphicDB& db) {
    return db.LoadBytes(Bytes(), false) == 0;
}

} // namespace TranslationFixture
