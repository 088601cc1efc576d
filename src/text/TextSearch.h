#pragma once
#include <QStringView>

// Code-unit searches used by the search and replace dialog. Both return the
// index in UTF-16 code units of the first occurrence, or -1. An empty
// haystack never matches; otherwise an empty needle matches at 0.
class TextSearch {
  public:
    static qsizetype FindText(QStringView needle, QStringView haystack);
    // Units below 2048 (Latin, Greek, Cyrillic and their neighbours) compare
    // after lower-casing; every other unit compares exactly.
    static qsizetype FindTextNoCase(QStringView needle, QStringView haystack);

    static char16_t Fold(char16_t unit);

  private:
    template <typename Equal> static qsizetype Find(QStringView needle, QStringView haystack, Equal equal);
};
