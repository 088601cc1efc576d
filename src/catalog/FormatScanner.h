#pragma once
#include <QString>
#include <optional>

// Reads an integer back from text with the printf format that printed it,
// the way sscanf would: "%02X" takes at most two hexadecimal digits, "%d" a
// decimal number of any length. Leading blanks are skipped; a sign and, for
// hexadecimal, a "0x" prefix are accepted; reading stops at the first
// character that does not belong. Values wrap to 32 bits.
class FormatScanner {
public:
    struct Result {
        int value = 0;
        int consumed = 0;  // characters of the text used, leading blanks included
    };
    // Nothing when the format is not a single integer conversion or no digit
    // could be read.
    static std::optional<Result> ScanInt(const char* format, const QString& text);
    // Whether the format is one integer conversion ("%d", "%04X", ...), the
    // only kind of format an integer may be printed with.
    static bool IsIntegerFormat(const char* format);
};
