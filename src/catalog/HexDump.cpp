#include "catalog/HexDump.h"

QList<HexDumpRow> HexDump::Rows(const QByteArray& bytes) {
    QList<HexDumpRow> rows;
    for (qsizetype start = 0; start < bytes.size(); start += 16) {
        HexDumpRow row;
        row.offset = int(start);
        const qsizetype end = qMin<qsizetype>(start + 16, bytes.size());
        for (qsizetype i = start; i < end; ++i) {
            const qsizetype column = i - start;
            if (column == 4 || column == 8 || column == 12) {
                row.hex += QLatin1Char(' ');
                row.text += QLatin1Char(' ');
            }
            const uint8_t b = uint8_t(bytes[i]);
            row.hex += QString::asprintf("%02X ", b);
            row.text += (b >= 32 && b <= 126) ? QLatin1Char(char(b)) : QLatin1Char('.');
        }
        rows.append(row);
    }
    return rows;
}
