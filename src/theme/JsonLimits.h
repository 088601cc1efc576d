#pragma once
#include <QByteArray>
#include <QString>

// A look over JSON text before Qt's parser builds it: the parser nests as
// deep and holds strings as long as the text asks, and keeps the last of two
// equal keys without a word, so a file of a theme folder (written by anyone)
// could make it allocate far beyond the file's size or quietly lose a value.
class JsonLimits {
  public:
    static constexpr int MaxDepth = 32;
    // Bytes of one string as written: far above any text, name or hex run a
    // theme holds; the files that hold them are capped well above this too.
    static constexpr qsizetype MaxString = qsizetype(8) << 20;

    struct Problem {
        qsizetype offset = -1; // -1: none
        QString why;
    };
    // The first place that passes a limit or repeats a key of its object.
    // Malformed text is not judged here: the parser says where it breaks.
    static Problem Check(const QByteArray& text);
};
