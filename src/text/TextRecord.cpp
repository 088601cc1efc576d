/*
 * Converts TEXT element records to and from strings. StoredText reads 16-bit units from TextOffset
 * up to the first zero. TextToHost and TextToFile add or undo the "|" mapping from the second unit
 * on. StoredToFile writes units into a zero-filled record sized by RecordSize.
 */
#include "text/TextRecord.h"
#include "db/ByteBuffer.h"

QString TextRecord::StoredText(const QByteArray& record) {
    const ByteBuffer buffer(record);
    QString text;
    // has() is checked before each read, so an odd trailing byte or a missing terminator just ends
    // the loop.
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
    // Starts at 1 so the first unit is never mapped.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == QChar(LineBreak))
            text[i] = QChar(ShownLineBreak);
    return text;
}

QByteArray TextRecord::TextToFile(const QString& text) {
    QString stored = text;
    for (qsizetype i = 1; i < stored.size(); ++i)
        if (stored[i] == QChar(ShownLineBreak))
            stored[i] = QChar(LineBreak);
    return StoredToFile(stored);
}

QByteArray TextRecord::StoredToFile(const QString& stored) {
    // The zero fill already supplies reloc, nreloc, the terminator and the padding, so only the
    // text units are written.
    ByteBuffer buffer(QByteArray(RecordSize(stored.size()), '\0'));
    qint64 offset = TextOffset;
    for (QChar unit : stored) {
        buffer.setU16(offset, unit.unicode());
        offset += 2;
    }
    return buffer.bytes();
}

qsizetype TextRecord::RecordSize(qsizetype codeUnits) {
    // Adding 9 and clearing the low two bits rounds 4+2n+2 up to a multiple of 4; for example, n=3
    // gives 15 & ~3 = 12, and n=0 gives 8.
    return (2 * codeUnits + 9) & ~qsizetype(3);
}
