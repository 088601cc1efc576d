#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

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
    // One row as printed text: the offset in at least four hex digits in six
    // columns, two blanks, the hex groups in 52 columns, two blanks, the text
    // column and a line end. Appended as bytes: a dump of megabytes is printed
    // without a detour through wide strings.
    static void AppendPrinted(QByteArray& out, const QByteArray& bytes, qsizetype row);

  private:
    // The row's hex groups and text column; returns their lengths.
    static std::pair<int, int> Format(const QByteArray& bytes, qsizetype row, char* hex, char* text);
};
