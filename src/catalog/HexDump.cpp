#include "catalog/HexDump.h"

HexDumpRow HexDump::Row(const QByteArray& bytes, qsizetype row) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const qsizetype start = row * 16;
    const qsizetype end = qMin<qsizetype>(start + 16, bytes.size());
    char hex[16 * 3 + 3];
    char text[16 + 3];
    int h = 0, t = 0;
    for (qsizetype i = start; i < end; ++i) {
        const qsizetype column = i - start;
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
    return {int(start), QString::fromLatin1(hex, h), QString::fromLatin1(text, t)};
}

QList<HexDumpRow> HexDump::Rows(const QByteArray& bytes) {
    QList<HexDumpRow> rows;
    rows.reserve(RowCount(bytes));
    for (qsizetype r = 0; r < RowCount(bytes); ++r)
        rows.append(Row(bytes, r));
    return rows;
}
