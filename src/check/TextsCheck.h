#pragma once
#include "font/TextLayout.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class GraphicDB;

// Whether the head unit can show the theme's texts: the characters each FONT
// element cannot draw, and the fixed texts wider than their widget. Widths
// are TextLayout's estimates. The CLI's texts-check and the editor's report
// both run this and show the same findings.
class TextsCheck {
  public:
    struct FontGaps {
        int font = 0; // FONT element
        QList<TextLayout::Missing> missing;
    };
    struct TextFinding {
        int text = 0;          // TEXT element
        QList<FontGaps> fonts; // only the FONT elements that miss something
        bool drawable = false; // some FONT element draws every character
    };
    // A fixed-text widget of the measured layout: the text it shows, in which
    // FONT element, within how many texels.
    struct FixedText {
        int section = 0;
        QByteArray sectionName;
        int element = 0;
        qint64 font = 0;
        qint64 text = 0;
        int limit = 0;
    };
    // One wider than its TextWidth.
    struct WideText : FixedText {
        int width = 0;
    };
    struct Report {
        QList<TextFinding> texts;
        QList<WideText> widgets;
        // What could not be checked: layouts the records do not describe,
        // widgets naming a FONT element or text that does not exist.
        QStringList notes;
        // Every text drawn whole by some FONT element, no fixed text too wide.
        bool passed() const;
    };

    static Report Run(const GraphicDB& db);

    // Every fixed-text widget whose fields can be read, in section and
    // element order; `notes` receives the layouts and widgets that cannot.
    static QList<FixedText> FixedTexts(const GraphicDB& db, QStringList* notes = nullptr);
    // The FONT element of the first fixed-text widget showing TEXT element
    // `text`, -1 when none shows it.
    static int FontOfText(const GraphicDB& db, int text);

    // {"texts":[{"index":"%04X","missing":{"FONT_%04X":["U+0141",...]}}],
    //  "widgets":[{"section","element":"%04X","text":"%04X","font","width","limit"}]}
    static QByteArray ToJson(const Report& report);
    // One line per finding, then the notes, as a person reads them.
    static QStringList Lines(const Report& report);

    // FXTX 2006 fields the widget check reads.
    static inline const char* const FontField = "Font";
    static inline const char* const TextField = "TextIndex";
    static inline const char* const WidthField = "TextWidth";

  private:
    static void CheckWidgets(const GraphicDB& db, const QList<int>& fonts, const QList<TextLayout>& layouts,
                             const QMap<int, QString>& texts, Report& report);
};
