#include "text/TextRecord.h"
#include "db/ByteBuffer.h"

QString TextRecord::StoredText(const QByteArray& record) {
    const ByteBuffer buffer(record);
    QString text;
    for (qint64 offset = TextOffset; buffer.has(offset, 2); offset += 2) {
        const char16_t unit = buffer.u16(offset);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString TextRecord::TextToHost(const QByteArray& record) {
    QString text = StoredText(record);
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == QChar(LineBreak))
            text[i] = QChar(ShownLineBreak);
    return text;
}

QByteArray TextRecord::TextToFile(const QString& text) {
    ByteBuffer buffer(QByteArray(RecordSize(text.size()), '\0'));
    qint64 offset = TextOffset;
    for (qsizetype i = 0; i < text.size(); ++i, offset += 2) {
        char16_t unit = text.at(i).unicode();
        if (i > 0 && unit == ShownLineBreak)
            unit = LineBreak;
        buffer.setU16(offset, unit);
    }
    return buffer.bytes();
}

qsizetype TextRecord::RecordSize(qsizetype codeUnits) { return (2 * codeUnits + 9) & ~qsizetype(3); }
