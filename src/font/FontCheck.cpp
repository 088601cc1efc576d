#include "font/FontCheck.h"
#include "db/CheckReport.h"
#include "font/BfntRecord.h"
#include "font/FontRecord.h"

void FontCheck::Check(CheckReport& report) {
    CheckBaseFonts(report);
    CheckFonts(report);
}

void FontCheck::CheckBaseFonts(CheckReport& report) {
    report.ForEachElement("BFNT", [&report](int section, int element, const QByteArray& bytes) {
        const BfntRecord font(bytes);
        if (!font.hasHeader()) {
            report.Add(section, element,
                       QStringLiteral("%1 bytes, shorter than the %2-byte base font header")
                           .arg(bytes.size())
                           .arg(BfntRecord::HeaderSize));
            return;
        }
        if (!font.tableEntry(0) || !font.tableEntry(BfntRecord::SlotCount - 1)) {
            report.Add(section, element,
                       QStringLiteral("the character table (offset %1) lies outside the element").arg(font.tablePtr()));
            return;
        }
        const QList<int> damaged = font.damagedSlots();
        if (!damaged.isEmpty())
            report.Add(section, element,
                       QStringLiteral("%1 characters (the first 0x%2) have an entry or glyph outside the element "
                                      "or the font texture")
                           .arg(damaged.size())
                           .arg(damaged.first(), 2, 16, QLatin1Char('0')));
    });
}

void FontCheck::CheckFonts(CheckReport& report) {
    report.ForEachElement("FONT", [&report](int section, int element, const QByteArray& bytes) {
        const FontRecord font(bytes);
        if (font.isDamaged())
            report.Add(section, element, QStringLiteral("a block or the block table lies outside the element"));
        for (const FontBlock& block : font.blocks())
            if (!report.HasElementOf("BFNT", block.baseFont))
                report.Add(section, element,
                           QStringLiteral("page 0x%1 names base font %2, which does not exist")
                               .arg(block.page, 2, 16, QLatin1Char('0'))
                               .arg(QString::asprintf("%04X", block.baseFont)));
    });
}
