/*
 * Assembles the sample database: a context sized for the small or large variant feeds each section
 * generator, each element list becomes a named section in a fixed order, and the whole is written
 * under a header naming the variant.
 */
#include "sample/SampleDatabase.h"
#include "db/ContainerFormat.h"
#include "sample/SampleSections.h"

namespace {

// Widget sections as a head unit carries them: type code and version.
const char* const WidgetSections[] = {
    "ACLK2000", "BKGD2000", "CBTN2006", "CRZO2001", "DBTN2001", "DCBT2000", "DTXT2000", "DYPI2007",
    "EDTB2006", "EDTX2000", "FBAR2000", "FBTN2006", "FXPI2000", "FXTX2006", "ICBT2000", "IMEN2000",
    "ITXT2000", "LIST2001", "MCTX2006", "MENU2006", "SEBR2000", "TXIN2000", "VRPI2000", "VWTX2000",
};

// The name must have at least 8 characters; exactly 8 are taken, with no terminator.
DbSection makeSection(const char* name, QList<QByteArray> elements) {
    DbSection s;
    s.name = QByteArray(name, 8);
    s.elements = std::move(elements);
    return s;
}

SampleContext contextFor(bool large) {
    SampleContext ctx;
    ctx.large = large;
    ctx.textureCount = (large ? 4000 : 48) + SampleWideTextureCount();
    ctx.imageCount = large ? 2400 : 832; // the car shape tiles reach up to image 816
    ctx.textCount = large ? 3000 : 400;
    return ctx;
}

} // namespace

QByteArray SampleDatabase::Build(bool large) {
    const SampleContext ctx = contextFor(large);
    QList<DbSection> sections;
    QList<QByteArray> textures = SampleTextures(ctx);
    // The tool images number their artwork sheets from the current texture count, so those sheets
    // must be appended right after the base textures, before anything else joins the list.
    SampleImageSection images = SampleImages(ctx, textures);
    textures += images.textures;
    sections.append(makeSection("TXUR2000", std::move(textures)));
    sections.append(makeSection("IMAG2000", std::move(images.images)));
    sections.append(makeSection("BFNT2000", SampleBaseFonts(ctx)));
    sections.append(makeSection("FONT2007", SampleFonts("2007", ctx)));
    sections.append(makeSection("TEXT2000", SampleTexts(ctx)));
    sections.append(makeSection("TXCO2000", SampleTextColours(ctx)));
    sections.append(makeSection("RAWD2000", SampleRawData(ctx)));
    for (const char* name : WidgetSections) {
        const QByteArray full(name, 8);
        // Each 8-character entry splits into a 4-character type code and a 4-character version, so
        // LIST2001 becomes LIST and 2001.
        sections.append(makeSection(name, SampleWidgets(full.left(4), full.mid(4), ctx)));
    }
    DbHeader header = DbHeader::Default();
    header.setName(large ? "SAMPLEXL" : "SAMPLE");
    header.setDate(1, 6, 2024);
    return ContainerFormat::Write(header, sections, false);
}
