#pragma once
#include <QString>
#include <optional>

// Reads an integer back from text with the printf format that printed it:
// the format gives the base ("%X" hexadecimal, "%d" decimal). A printf width
// is the least number of digits printed, never a limit on reading, so every
// digit is read ("%02X" reads 0104 whole). Leading blanks are skipped; a
// sign and, for hexadecimal, a "0x" prefix are accepted; reading stops at
// the first character that does not belong. `value` wraps to 32 bits;
// `exact` keeps the number read, for range checks.
class FormatScanner {
  public:
    struct Result {
        int value = 0;
        int consumed = 0; // characters of the text used, leading blanks included
        qint64 exact = 0; // the number read, saturated far beyond 32 bits
    };
    // Nothing when the format is not a single integer conversion or no digit
    // could be read.
    static std::optional<Result> ScanInt(const char* format, const QString& text);
    // Whether the format is one integer conversion ("%d", "%04X", ...), the
    // only kind of format an integer may be printed with.
    static bool IsIntegerFormat(const char* format);
};
