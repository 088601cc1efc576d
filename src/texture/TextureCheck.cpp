/*
 * Checks every TXUR element in a report's database and adds one line for each damaged element.
 * ProblemOf tests the header in a fixed order and returns at the first failure, so an element is
 * reported only for its earliest fault.
 */
#include "texture/TextureCheck.h"

#include "db/CheckReport.h"
#include "texture/PictureLimit.h"
#include "texture/TxurHeader.h"

namespace {

// The one problem of a texture element, or an empty string when it is sound.
QString ProblemOf(const QByteArray& element) {
    const auto header = TxurHeader::FromElement(element);
    if (!header)
        return QStringLiteral("%1 bytes, shorter than the %2-byte texture header")
            .arg(element.size())
            .arg(TxurHeader::Size);
    if (!TextureTypes::IsKnown(header->type))
        return QStringLiteral("unknown texture type 0x%1").arg(header->type, 4, 16, QLatin1Char('0'));
    // Fits fails for an empty side as well as an oversized one, so the message tells the two apart
    // by testing whether both sides are nonzero.
    if (!PictureLimit::Fits(header->width, header->height))
        return QStringLiteral("size %1 x %2: %3")
            .arg(header->width)
            .arg(header->height)
            .arg(header->width && header->height
                     ? QStringLiteral("larger than %1 pixels a side").arg(PictureLimit::MaxSide)
                     : QStringLiteral("empty"));
    const qint64 expected = TextureTypes::DataSize(header->type, header->width, header->height);
    if (header->dataSize != expected)
        return QStringLiteral("data size %1 does not match %2 of %3 x %4 (%5 bytes)")
            .arg(header->dataSize)
            .arg(header->typeName())
            .arg(header->width)
            .arg(header->height)
            .arg(expected);
    // The header's claim and the bytes actually present are checked separately, because a matching
    // dataSize can still be cut short. For example, a 100-byte claim followed by only 60 bytes
    // gives "holds 60 bytes". Bytes beyond the expected size are not reported.
    const qint64 held = element.size() - TxurHeader::Size;
    if (held < expected)
        return QStringLiteral("holds %1 bytes of data; its header claims %2").arg(held).arg(expected);
    return {};
}

} // namespace

void TextureCheck::Check(CheckReport& report) {
    report.ForEachElement("TXUR", [&report](int section, int element, const QByteArray& bytes) {
        if (const QString problem = ProblemOf(bytes); !problem.isEmpty())
            report.Add(section, element, problem);
    });
}
