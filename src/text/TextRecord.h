#pragma once
#include <QByteArray>
#include <QString>

// One element of a TEXT section: reloc and nreloc (16 bits each), then the
// text as big-endian UTF-16 code units ended by a 16-bit zero.
//
// The editor shows a stored carriage return as "|" so that a text stays on
// one list line. The head unit keeps whatever it finds in the first code unit,
// so that unit never takes part in the mapping: a leading "|" is a real "|".
class TextRecord {
  public:
    static constexpr char16_t LineBreak = 13;
    static constexpr char16_t ShownLineBreak = u'|';
    static constexpr int TextOffset = 4;

    // The text of a stored record in host form (line breaks shown as "|").
    // Stops at the terminating zero or at the end of the bytes, whichever
    // comes first, so a record without its terminator is still read safely.
    static QString TextToHost(const QByteArray& record);
    // The stored code units as they are, without the line-break mapping.
    static QString StoredText(const QByteArray& record);
    // A complete record for a host-form text: reloc and nreloc 0, the text,
    // its terminator, zero fill up to RecordSize().
    static QByteArray TextToFile(const QString& text);
    // A complete record holding `stored` code unit for code unit, as read by StoredText.
    static QByteArray StoredToFile(const QString& stored);
    // 4 + 2n + 2 rounded up to a multiple of 4 (an empty text takes 8 bytes).
    static qsizetype RecordSize(qsizetype codeUnits);
};
