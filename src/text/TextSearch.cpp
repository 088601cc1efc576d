/*
 * Substring search over UTF-16 code units that tries each start position in turn, with either
 * exact or case-folded comparison of single units.
 */
#include "text/TextSearch.h"

namespace {
constexpr char16_t FoldLimit = 2048;
}

template <typename Equal> qsizetype TextSearch::Find(QStringView needle, QStringView haystack, Equal equal) {
    // Tested first so that even an empty needle fails on an empty haystack.
    if (haystack.isEmpty())
        return -1;
    // A needle longer than the haystack never enters the loop and yields -1.
    for (qsizetype start = 0; start + needle.size() <= haystack.size(); ++start) {
        qsizetype i = 0;
        while (i < needle.size() && equal(needle[i].unicode(), haystack[start + i].unicode()))
            ++i;
        if (i == needle.size())
            return start;
    }
    return -1;
}

qsizetype TextSearch::FindText(QStringView needle, QStringView haystack) {
    return Find(needle, haystack, [](char16_t a, char16_t b) { return a == b; });
}

qsizetype TextSearch::FindTextNoCase(QStringView needle, QStringView haystack) {
    return Find(needle, haystack, [](char16_t a, char16_t b) { return Fold(a) == Fold(b); });
}

char16_t TextSearch::Fold(char16_t unit) {
    // Only units below FoldLimit are lower-cased; surrogate halves and all higher units compare
    // unchanged.
    return unit < FoldLimit ? char16_t(QChar::toLower(char32_t(unit))) : unit;
}
