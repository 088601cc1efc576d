/*
 * Supplies the BFNT and FONT sections from SampleFontPages; both ignore the context, and the base
 * fonts come in Pages order, which the FONT blocks index.
 */
#include "sample/SamplePlaceholder.h"
#include "sample/SampleSections.h"
#include "sample/SampleFontPages.h"

QList<QByteArray> SampleBaseFonts(const SampleContext&) {
    QList<QByteArray> fonts;
    for (const SampleFontPages::Page& page : SampleFontPages::Pages())
        fonts.append(SampleFontPages::BaseFont(page));
    return fonts;
}

QList<QByteArray> SampleFonts(const QByteArray&, const SampleContext&) {
    return SampleFontPages::FontElements();
}
