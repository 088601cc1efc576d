/*
 * Walks every TEXT, TXCO and RAWD element through the CheckReport and adds one line per fault: a
 * text with no 16-bit zero after its text offset, a colour record shorter than its colour field,
 * or an archive whose table claims more slots than fit or whose entries point outside the element.
 */
#include "text/TextCheck.h"
#include "db/ByteBuffer.h"
#include "db/CheckReport.h"
#include "text/RawDataRecord.h"
#include "text/TextColourRecord.h"
#include "text/TextRecord.h"

namespace {
bool hasTerminator(const ByteBuffer& record) {
    // Only whole 16-bit units are scanned, so a zero in an odd trailing byte does not count.
    for (qint64 at = TextRecord::TextOffset; record.has(at, 2); at += 2)
        if (record.u16(at) == 0)
            return true;
    return false;
}
} // namespace

void TextCheck::Check(CheckReport& report) {
    CheckTexts(report);
    CheckColours(report);
    CheckRawData(report);
}

void TextCheck::CheckTexts(CheckReport& report) {
    report.ForEachElement("TEXT", [&report](int section, int element, const QByteArray& bytes) {
        if (!hasTerminator(ByteBuffer(bytes)))
            report.Add(section, element, QStringLiteral("text without a terminator"));
    });
}

void TextCheck::CheckColours(CheckReport& report) {
    report.ForEachElement("TXCO", [&report](int section, int element, const QByteArray& bytes) {
        if (bytes.size() < TextColourRecord::MinimumSize)
            report.Add(section, element,
                       QStringLiteral("%1 bytes, too short to hold a colour (%2)")
                           .arg(bytes.size())
                           .arg(TextColourRecord::MinimumSize));
    });
}

void TextCheck::CheckRawData(CheckReport& report) {
    report.ForEachElement("RAWD", [&report](int section, int element, const QByteArray& bytes) {
        const RawDataRecord record(bytes);
        // The raw count is read again because RawDataRecord lists only the slots that fit. For
        // example, a count of 5 in an element holding 2 whole slots is reported as claiming 5 with
        // 2 held.
        const qint64 claimed = ByteBuffer(bytes).u32(RawDataRecord::CountOffset);
        if (claimed > record.EntryCount())
            report.Add(section, element,
                       QStringLiteral("the entry table claims %1 entries; the element holds %2")
                           .arg(claimed)
                           .arg(record.EntryCount()));
        // Slots that do not fit are not listed, so they are reported only by the count line above.
        for (const RawDataEntry& entry : record.Entries())
            if (!entry.inRange)
                report.Add(section, element,
                           QStringLiteral("entry %1 \"%2\" (offset %3, size %4) lies outside the element")
                               .arg(entry.index)
                               .arg(entry.name)
                               .arg(entry.offset)
                               .arg(entry.size));
    });
}
