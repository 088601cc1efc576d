/*
 * Turns an element's bytes into dump rows of 16 bytes each. Format writes one row's hex groups and
 * text column into buffers the caller gives and returns how long each is. Row turns them into
 * strings, Rows makes every row, and AppendPrinted lays a row out as one fixed-column line of
 * bytes.
 */
#include "catalog/HexDump.h"

#include <cstring>

namespace {
constexpr char Digits[] = "0123456789ABCDEF";
// The longest a row gets is three characters per byte plus three group blanks, which is 51 hex
// characters and 19 text characters.
constexpr int HexColumns = 16 * 3 + 3;
constexpr int TextColumns = 16 + 3;
} // namespace

std::pair<int, int> HexDump::Format(const QByteArray& bytes, qsizetype row, char* hex, char* text) {
    const qsizetype start = row * 16;
    const qsizetype end = qMin<qsizetype>(start + 16, bytes.size());
    int h = 0, t = 0;
    for (qsizetype i = start; i < end; ++i) {
        const qsizetype column = i - start;
        // A blank before bytes 4, 8 and 12 makes groups of four in both columns. A row past the
        // end writes nothing and returns {0, 0}.
        if (column == 4 || column == 8 || column == 12) {
            hex[h++] = ' ';
            text[t++] = ' ';
        }
        const auto b = uint8_t(bytes[i]);
        hex[h++] = Digits[b >> 4];
        hex[h++] = Digits[b & 15];
        hex[h++] = ' ';
        text[t++] = (b >= 32 && b <= 126) ? char(b) : '.';
    }
    return {h, t};
}

HexDumpRow HexDump::Row(const QByteArray& bytes, qsizetype row) {
    char hex[HexColumns];
    char text[TextColumns];
    const auto [h, t] = Format(bytes, row, hex, text);
    return {int(row * 16), QString::fromLatin1(hex, h), QString::fromLatin1(text, t)};
}

void HexDump::AppendPrinted(QByteArray& out, const QByteArray& bytes, qsizetype row) {
    char line[16 + 2 + 52 + 2 + TextColumns + 1];
    qsizetype offset = row * 16;
    int digits = 4;
    // An offset of 0x12340 stops the loop at five digits, and any offset below 0x10000 keeps four,
    // padded with zeros.
    while (digits < 16 && (offset >> (4 * digits)) != 0)
        ++digits;
    int n = 0;
    for (int d = digits - 1; d >= 0; --d)
        line[n++] = Digits[(offset >> (4 * d)) & 15];
    // Pads the offset to six columns and adds two blanks, so four digits get four blanks and five
    // digits get three.
    const int blanks = qMax(0, 6 - digits) + 2;
    std::memset(line + n, ' ', size_t(blanks));
    n += blanks;
    char* hex = line + n;
    // The text column is written 54 characters after the hex start. The memset then blanks the
    // unused hex columns and the two separating blanks.
    const auto [h, t] = Format(bytes, row, hex, line + n + 52 + 2);
    std::memset(hex + h, ' ', size_t(52 - h + 2));
    n += 52 + 2 + t;
    line[n++] = '\n';
    out.append(line, n);
}

QList<HexDumpRow> HexDump::Rows(const QByteArray& bytes) {
    QList<HexDumpRow> rows;
    rows.reserve(RowCount(bytes));
    for (qsizetype r = 0; r < RowCount(bytes); ++r)
        rows.append(Row(bytes, r));
    return rows;
}
