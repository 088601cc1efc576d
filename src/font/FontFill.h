#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class GraphicDB;

// Gives the base fonts the characters the texts need: for every base font a
// FONT block maps, each character of its page that some text uses and the
// font lacks is rendered from a desktop family at the font's character
// height, every existing glyph is kept texel for texel, and the font is
// rebuilt by the builder. Characters on pages no block maps are only listed:
// there is no base font to put them in.
class FontFill {
  public:
    struct Options {
        QString family;
        int font = -1; // one FONT element's blocks only; -1 for every FONT element
        int top = 0;   // rows trimmed off each rendered glyph
        int bottom = 0;
    };
    struct Result {
        QMap<int, QList<char16_t>> added; // base font element -> characters it gained
        QList<char16_t> unmapped;         // on a page no block (of the chosen FONT elements) maps
        QList<char16_t> undrawn;          // the family draws nothing for them
        QStringList refused;              // base fonts left as they were, and why
    };

    // `texts` as stored (code unit 13 a line break). The rebuilt base fonts
    // are stored as one undoable step. False with `error` when the family is
    // not on this computer or the FONT element does not exist.
    static bool Run(GraphicDB& db, const QList<QString>& texts, const Options& options, Result& result,
                    QString& error);

  private:
    static bool Fill(GraphicDB& db, int section, int baseFont, int page, const QList<char16_t>& wanted,
                     const Options& options, Result& result);
};
