#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The element view's dump: 16 bytes a row, in groups of four separated by
// one extra blank; the text column shows bytes 32 to 126 as characters and
// every other byte as ".".
struct HexDumpRow {
    int offset = 0;
    QString hex;
    QString text;
};

class HexDump {
public:
    static QList<HexDumpRow> Rows(const QByteArray& bytes);
    // How many rows `bytes` make, and one of them: a big element's dump is
    // made row by row as it is shown or printed, never all at once.
    static qsizetype RowCount(const QByteArray& bytes) { return (bytes.size() + 15) / 16; }
    static HexDumpRow Row(const QByteArray& bytes, qsizetype row);
};
