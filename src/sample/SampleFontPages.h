#pragma once
#include <QByteArray>
#include <QList>

// The sample's base fonts: DejaVu Sans rendered for the Latin-1, Greek and
// Cyrillic pages at two character heights, packed by the editor's own strip
// builder, and the FONT elements that map each height's pages to them.
class SampleFontPages {
  public:
    struct Page {
        int highByte; // the Unicode page
        int height;   // HeightCharacter
    };
    // In element order: every page at the small height, then at the large one.
    static QList<Page> Pages();
    static QByteArray BaseFont(const Page& page);
    // One FONT element per height, its blocks naming that height's base fonts.
    static QList<QByteArray> FontElements();
};
