/*
 * Parses and describes which textures a recolour touches, and resolves that choice against a
 * database. A scope is all, none, or a chosen set given as index ranges and widget section codes.
 * A section code brings in every texture reached through the image references in that section's
 * records and the IMAG entries they point to. TextureIndices lists the existing TXUR elements the
 * scope covers, and Unmatched names the first chosen item the database lacks.
 */
#include "tools/RecolourScope.h"

#include "catalog/SectionTypes.h"
#include "catalog/WidgetCheck.h"
#include "db/ByteBuffer.h"
#include "db/DbStore.h"
#include "texture/ImageRecord.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

std::optional<int> Index(const QString& text) {
    bool ok = false;
    // A leading "0x" of either case selects hex, so "0x1F" gives 31, as does "31"; anything
    // unparsable or negative gives no value.
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const int value = hex ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

bool IsSectionCode(const QString& text) {
    // A capital letter then three capitals or digits, such as "ACLK"; "1234" fails here, so it
    // reads as an index.
    static const QRegularExpression code(QStringLiteral("^[A-Z][A-Z0-9]{3}$"));
    return code.match(text).hasMatch();
}

// An image reference of all one bits names no image on purpose.
qint64 ReadReference(const ByteBuffer& bytes, const FieldDesc& field) {
    // All ones in the field's width means no image and reads as -1; widths other than 1, 2 or 4
    // also read as -1, so they are never counted.
    switch (field.size) {
    case 1:
        return bytes.u8(field.offset) == 0xFF ? -1 : bytes.u8(field.offset);
    case 2:
        return bytes.u16(field.offset) == 0xFFFF ? -1 : bytes.u16(field.offset);
    case 4:
        return bytes.u32(field.offset) == 0xFFFFFFFF ? -1 : qint64(bytes.u32(field.offset));
    default:
        return -1;
    }
}

// The tables mark most image references as plain integers named "...Image".
bool IsImageReference(const FieldDesc& field) {
    return field.valueKind() == KindImage ||
           (field.valueKind() == KindInteger && QByteArray(field.name).endsWith("Image"));
}

QSet<qint64> ImagesOfSection(const DbStore& db, int section) {
    QSet<qint64> images;
    const QByteArray name = db.GetSectionName(section);
    const ViewParameter* type = SectionTypes::Find(name.left(4));
    if (!type)
        return images;
    const FieldTable fields = type->Layout(name);
    for (int element = 0; element < db.GetElementCount(section); ++element) {
        const ByteBuffer bytes(db.GetElement(section, element));
        for (const FieldDesc& field : fields)
            if (IsImageReference(field) && bytes.has(field.offset, field.size)) {
                const qint64 image = ReadReference(bytes, field);
                if (image >= 0)
                    images.insert(image);
            }
    }
    return images;
}

} // namespace

std::optional<RecolourScope> RecolourScope::ParseTextures(const QString& text, QString* error) {
    RecolourScope scope;
    const QString trimmed = text.trimmed();
    // "all" returns the scope as default-constructed; "none" and item lists then set the mode
    // explicitly.
    if (trimmed.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return scope;
    scope.textures = Textures::None;
    if (trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return scope;
    scope.textures = Textures::Chosen;
    for (const QString& raw : trimmed.split(u',', Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        // Section codes are tested first and kept once each; ranges are appended even when they
        // repeat or overlap.
        if (IsSectionCode(item)) {
            if (!scope.sections.contains(item.toLatin1()))
                scope.sections.append(item.toLatin1());
            continue;
        }
        const QStringList ends = item.split(u'-');
        const auto first = Index(ends.value(0));
        const auto last = ends.size() == 2 ? Index(ends[1]) : first;
        // With "3,0x10-0x12,ACLK" the ranges are 3-3 and 16-18 and ACLK is a section; an item like
        // "5-2" or "1-2-3" rejects the whole text.
        if (ends.size() > 2 || !first || !last || *last < *first) {
            if (error)
                *error = QStringLiteral("\"%1\" is neither a texture index, a range FIRST-LAST nor a "
                                        "widget section code")
                             .arg(item);
            return std::nullopt;
        }
        scope.ranges.append({*first, *last});
    }
    // Text with no items, such as an empty string or ",,", is refused.
    if (scope.ranges.isEmpty() && scope.sections.isEmpty()) {
        if (error)
            *error = QStringLiteral("no texture named");
        return std::nullopt;
    }
    return scope;
}

QString RecolourScope::texturesText() const {
    if (textures == Textures::All)
        return QStringLiteral("all");
    if (textures == Textures::None)
        return QStringLiteral("none");
    QStringList items;
    // Indices come back in decimal, so "0x10-0x12" reads back as "16-18", and ranges come before
    // section codes whatever their order in the text.
    for (const Range& r : ranges)
        items.append(r.first == r.last ? QString::number(r.first)
                                       : QStringLiteral("%1-%2").arg(r.first).arg(r.last));
    for (const QByteArray& code : sections)
        items.append(QString::fromLatin1(code));
    return items.join(u',');
}

bool RecolourScope::chosenByIndex(int texture) const {
    if (textures != Textures::Chosen)
        return false;
    // Ranges are inclusive at both ends.
    return std::any_of(ranges.begin(), ranges.end(),
                       [texture](const Range& r) { return texture >= r.first && texture <= r.last; });
}

QString RecolourScope::Unmatched(const DbStore& db) const {
    if (textures != Textures::Chosen)
        return {};
    // Section codes are checked before ranges, and the first one missing is returned.
    for (const QByteArray& code : sections) {
        bool present = false;
        for (int s = 0; s < db.GetSectionCount() && !present; ++s)
            present = db.GetSectionName(s).left(4) == code;
        if (!present)
            return QString::fromLatin1(code);
    }
    const int section = db.FindSection(QByteArrayLiteral("TXUR"));
    const int count = section < 0 ? 0 : db.GetElementCount(section);
    for (const Range& r : ranges) {
        bool any = false;
        // A range matches when at least one index within it has a TXUR element; without a TXUR
        // section every range is unmatched.
        for (int t = r.first; t <= r.last && t < count && !any; ++t)
            any = db.HasElement(section, t);
        if (!any)
            return r.first == r.last ? QString::number(r.first)
                                     : QStringLiteral("%1-%2").arg(r.first).arg(r.last);
    }
    return {};
}

QList<int> RecolourScope::TextureIndices(const DbStore& db) const {
    const int section = db.FindSection(QByteArrayLiteral("TXUR"));
    if (section < 0 || textures == Textures::None)
        return {};
    // TexturesUsedBy returns a sorted list, which the binary_search below relies on.
    const QList<int> used = textures == Textures::Chosen ? TexturesUsedBy(db, sections) : QList<int>();
    QList<int> indices;
    for (int t = 0; t < db.GetElementCount(section); ++t)
        if (db.HasElement(section, t) && (textures == Textures::All || chosenByIndex(t) ||
                                          std::binary_search(used.begin(), used.end(), t)))
            indices.append(t);
    return indices;
}

QList<int> RecolourScope::TexturesUsedBy(const DbStore& db, const QList<QByteArray>& codes) {
    QSet<qint64> images;
    for (int section = 0; section < db.GetSectionCount(); ++section)
        if (codes.contains(db.GetSectionName(section).left(4)))
            images.unite(ImagesOfSection(db, section));
    const int imag = db.FindSection(QByteArrayLiteral("IMAG"));
    QSet<int> textures;
    for (qint64 image : images) {
        // Image numbers beyond the IMAG section, or any image when there is no IMAG section,
        // contribute nothing.
        if (imag < 0 || image >= db.GetElementCount(imag))
            continue;
        const ImageRecord record(db.GetElement(imag, int(image)));
        for (const ImageEntry& entry : record.entries())
            textures.insert(entry.texture);
    }
    QList<int> sorted(textures.begin(), textures.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
