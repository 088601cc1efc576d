/*
 * Recognises printf formats made of one integer conversion and reads text back into an integer in
 * the base they name. parseConversion serves both entry points, so a format accepted for printing
 * is also one ScanInt can read. ScanInt skips blanks, then takes a sign and, in base 16, an
 * optional "0x" prefix. It collects digits until the first one outside the base, keeping a
 * saturated 64-bit magnitude. From that magnitude it derives both the 32-bit value and the exact
 * number.
 */
#include "catalog/FormatScanner.h"

#include <cstdint>

namespace {
struct Conversion {
    int base = 10;
};

// Accepts "%[0][width]d|i|u|x|X" and nothing else; the formats of integer
// fields are all of that form.
std::optional<Conversion> parseConversion(const char* format) {
    if (!format || format[0] != '%')
        return std::nullopt;
    const char* p = format + 1;
    Conversion c;
    // A '0' flag is just a digit here: "%04X" skips 0 and 4 and lands on X. A format such as
    // "%-4d" is rejected.
    while (*p >= '0' && *p <= '9')
        ++p; // the width pads when printing; it does not limit reading
    switch (*p) {
    case 'd':
    case 'i':
    case 'u':
        c.base = 10;
        break;
    case 'x':
    case 'X':
        c.base = 16;
        break;
    default:
        return std::nullopt;
    }
    // Anything after the conversion letter, as in "%dpx", rejects the format.
    if (p[1] != '\0')
        return std::nullopt;
    return c;
}

int digitValue(QChar ch, int base) {
    const char16_t u = ch.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // Letters beyond the base are rejected, so 'a' gives -1 in base 10.
    return v < base ? v : -1;
}
} // namespace

bool FormatScanner::IsIntegerFormat(const char* format) {
    return parseConversion(format).has_value();
}

std::optional<FormatScanner::Result> FormatScanner::ScanInt(const char* format, const QString& text) {
    const std::optional<Conversion> conv = parseConversion(format);
    if (!conv)
        return std::nullopt;
    int pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    const int end = int(text.size());
    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // The prefix is taken only when a hex digit follows it. So "0xg" reads just the 0, with
    // consumed stopping after it.
    const bool hexPrefix = conv->base == 16 && pos + 2 < end && text[pos] == u'0' &&
                           (text[pos + 1] == u'x' || text[pos + 1] == u'X') &&
                           digitValue(text[pos + 2], 16) >= 0;
    if (hexPrefix)
        pos += 2;
    uint64_t magnitude = 0;
    int digits = 0;
    for (; pos < end; ++pos) {
        const int d = digitValue(text[pos], conv->base);
        if (d < 0)
            break;
        // Saturate rather than overflow; only the low 32 bits are kept anyway.
        if (magnitude < (uint64_t(1) << 60))
            magnitude = magnitude * uint64_t(conv->base) + uint64_t(d);
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    // Negation is two's complement in 64 bits before truncation, so "-1" gives value -1. With
    // "%X", "FFFFFFFF" also gives value -1 but exact 4294967295.
    const uint32_t low = uint32_t(negative ? (~magnitude + 1) : magnitude);
    const qint64 exact = negative ? -qint64(magnitude) : qint64(magnitude);
    return Result{int(int32_t(low)), pos, exact};
}
