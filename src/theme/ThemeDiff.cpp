/*
 * Compares two theme databases and reports what differs, as text for a terminal or as JSON.
 * Compare pairs sections by key (the escaped name plus a repeat number) and walks each pair's
 * slots to collect added, removed and changed indices. For each changed element it builds a list
 * of Field entries chosen by the section's kind: texture headers and pixels, image records, named
 * record fields, texts, colours or archive entries. When a kind yields no field, the bytes
 * themselves are compared. Text and Json only format what Compare kept, while Picture and
 * DifferencePicture give decoded textures and a map of where two differ.
 */
#include "theme/ThemeDiff.h"
#include "theme/RecordJson.h"
#include "theme/SlotListJson.h"
#include "theme/ThemeJson.h"
#include "theme/ThemeKind.h"
#include "theme/ThemeNames.h"
#include "db/DbStore.h"
#include "db/SizedAllocation.h"
#include "db/TerminalText.h"
#include "texture/ImageRecord.h"
#include "texture/TextureDecoder.h"
#include "texture/TxurHeader.h"
#include "text/RawDataRecord.h"

#include <QHash>
#include <QJsonValue>

namespace {

using Field = ThemeDiff::Field;

// A JSON value in the words of a field: a string is quoted as in the theme's JSON, and anything
// else is shown as a whole number with its fraction cut off.
QString Shown(const QJsonValue& v) {
    return v.isString() ? QString::fromUtf8(ThemeJson::Quote(v.toString()))
                        : QString::number(qint64(v.toDouble()));
}

// Equal values add nothing, so every field listed holds a difference.
void Add(QList<Field>& fields, const QString& name, const QString& before, const QString& after) {
    if (before != after)
        fields.append({name, before, after});
}

// A field whose values are data: shown as before, given as they are in JSON.
void AddValue(QList<Field>& fields, const QString& name, const QJsonValue& before, const QJsonValue& after,
              const QString& shownBefore, const QString& shownAfter) {
    if (before != after)
        fields.append({name, shownBefore, shownAfter, before, after});
}

// The shown forms for this overload. A null value, used for a field missing on one side, reads
// "none".
void AddValue(QList<Field>& fields, const QString& name, const QJsonValue& before, const QJsonValue& after) {
    const auto shown = [](const QJsonValue& v) { return v.isNull() ? QStringLiteral("none") : Shown(v); };
    AddValue(fields, name, before, after, shown(before), shown(after));
}

QList<Field> HeaderFields(const DbHeader& a, const DbHeader& b) {
    const auto name = [](const DbHeader& h) {
        // The header's name is its bytes 8 to 15, escaped as section names are.
        return ThemeNames::Escape(QByteArray(reinterpret_cast<const char*>(h.bytes.data()) + 8, 8));
    };
    const auto date = [](const DbHeader& h) {
        return QString::asprintf("%04d-%02d-%02d", h.year(), h.month(), h.day());
    };
    QList<Field> fields;
    Add(fields, QStringLiteral("name"), name(a), name(b));
    Add(fields, QStringLiteral("date"), date(a), date(b));
    // Byte 16 of the header is compared as a number.
    AddValue(fields, QStringLiteral("reserved"), a.bytes[16], b.bytes[16]);
    return fields;
}

QString TextureSize(const TxurHeader& h) {
    return QStringLiteral("%1x%2").arg(h.width).arg(h.height);
}

// Header fields come first. If either element has no header, nothing is added here, and Compare
// then falls back to comparing the bytes.
void TextureFields(ThemeDiff::Change& c, const QByteArray& a, const QByteArray& b) {
    const std::optional<TxurHeader> ha = TxurHeader::FromElement(a), hb = TxurHeader::FromElement(b);
    if (!ha || !hb)
        return;
    Add(c.fields, QStringLiteral("type"), ha->typeName(), hb->typeName());
    Add(c.fields, QStringLiteral("size"), TextureSize(*ha), TextureSize(*hb));
    const QImage pa = TextureDecoder::DecodeTexture(a), pb = TextureDecoder::DecodeTexture(b);
    // Pixels are compared only when both elements decode to pictures of the same size; otherwise
    // only type and size can appear.
    if (pa.isNull() || pb.isNull() || pa.size() != pb.size())
        return;
    // Setting pixels to 0 marks the change as compared pixel by pixel; Json writes pixels and
    // maxDifference only for a count of 0 or more.
    c.pixels = 0;
    for (int y = 0; y < pa.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            if (la[x] == lb[x])
                continue;
            ++c.pixels;
            // Each of the four bytes of the QRgb, alpha included, is compared on its own. For
            // example, 0xFF102030 against 0xFF102830 differs by 8 in green, so maxDifference
            // becomes at least 8.
            for (int shift = 0; shift < 32; shift += 8)
                c.maxDifference =
                    qMax(c.maxDifference, qAbs(int((la[x] >> shift) & 0xFF) - int((lb[x] >> shift) & 0xFF)));
        }
    }
    // The empty `before` makes Text print this as "pixels: 3 differ, by at most 8" rather than as
    // a before and after pair.
    if (c.pixels)
        c.fields.append({QStringLiteral("pixels"), QString(),
                         QStringLiteral("%1 differ, by at most %2").arg(c.pixels).arg(c.maxDifference)});
}

// A rectangle is shown as its texture slot and corners, so a move to another texture shows as well
// as a new position.
QString Rect(const ImageEntry& e) {
    return QStringLiteral("TXUR %1 (%2,%3)-(%4,%5)")
        .arg(ThemeNames::Slot(e.texture))
        .arg(e.left)
        .arg(e.top)
        .arg(e.right)
        .arg(e.bottom);
}

void ImageFields(ThemeDiff::Change& c, const QByteArray& a, const QByteArray& b) {
    const ImageRecord ra(a), rb(b);
    Add(c.fields, QStringLiteral("flags"), ImageRecord::FlagName(ra.flags()),
        ImageRecord::FlagName(rb.flags()));
    AddValue(c.fields, QStringLiteral("time"), ra.time(), rb.time());
    Add(c.fields, QStringLiteral("size"), QStringLiteral("%1x%2").arg(ra.width()).arg(ra.height()),
        QStringLiteral("%1x%2").arg(rb.width()).arg(rb.height()));
    Add(c.fields, QStringLiteral("hStretch"), ImageRecord::StretchName(ra.hStretch()),
        ImageRecord::StretchName(rb.hStretch()));
    Add(c.fields, QStringLiteral("vStretch"), ImageRecord::StretchName(ra.vStretch()),
        ImageRecord::StretchName(rb.vStretch()));
    const QList<ImageEntry> ea = ra.entries(), eb = rb.entries();
    // Rectangles are paired by position. An index past the end of one list shows as none, so an
    // added rectangle reads "none" before.
    for (qsizetype i = 0; i < qMax(ea.size(), eb.size()); ++i)
        Add(c.fields, QStringLiteral("rectangle %1").arg(i),
            i < ea.size() ? Rect(ea[i]) : QStringLiteral("none"),
            i < eb.size() ? Rect(eb[i]) : QStringLiteral("none"));
}

void RecordFields(ThemeDiff::Change& c, FieldTable table, const QByteArray& a, const QByteArray& b) {
    // Fields are paired by name, because the table gives each record its fields by its length, and
    // the two lengths may differ.
    const QList<RecordJson::Named> na = RecordJson::NamedFields(table, a.size()),
                                   nb = RecordJson::NamedFields(table, b.size());
    QHash<QString, QJsonValue> before;
    for (const RecordJson::Named& n : na)
        before.insert(n.name, RecordJson::Value(n.field, a));
    // Flags over the longer record's bytes, set for every byte a field covers. Only fields of the
    // new record's layout mark bytes.
    QList<bool> named = SizedAllocation::Flags(qMax(a.size(), b.size()));
    for (const RecordJson::Named& n : nb) {
        AddValue(c.fields, n.name, before.value(n.name, QJsonValue::Null), RecordJson::Value(n.field, b));
        before.remove(n.name);
        // A colour field covers 4 bytes whatever its recorded size.
        const int size = n.field.valueKind() == KindColour ? 4 : n.field.size;
        std::fill(named.begin() + n.field.offset, named.begin() + n.field.offset + size, true);
    }
    // Names still left in the hash exist only in the old record and show as going to none.
    for (auto it = before.begin(); it != before.end(); ++it)
        AddValue(c.fields, it.key(), it.value(), QJsonValue::Null);
    AddValue(c.fields, QStringLiteral("length"), a.size(), b.size());
    int other = 0;
    // Bytes past the shorter length are left to the length field. Within the shorter length, every
    // differing byte that no named field covers is counted.
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        other += !named[i] && a[i] != b[i];
    if (other)
        c.fields.append({QStringLiteral("unnamed bytes"), QString(), QStringLiteral("%1 differ").arg(other)});
}

// Entries by name: which were added, removed or hold other bytes.
void ArchiveFields(ThemeDiff::Change& c, const QByteArray& a, const QByteArray& b) {
    // Names key both sides. For a name repeated in the old record, the last entry's data is the
    // one compared.
    const RawDataRecord ra(a), rb(b);
    QHash<QString, QByteArray> before;
    for (const RawDataEntry& e : ra.Entries())
        before.insert(e.name, ra.Data(e.index));
    for (const RawDataEntry& e : rb.Entries()) {
        const QByteArray data = rb.Data(e.index);
        if (!before.contains(e.name))
            c.fields.append({QStringLiteral("entry %1").arg(e.name), QStringLiteral("none"),
                             QStringLiteral("%1 bytes").arg(data.size())});
        else if (before.value(e.name) != data)
            c.fields.append({QStringLiteral("entry %1").arg(e.name),
                             QStringLiteral("%1 bytes").arg(before.value(e.name).size()),
                             QStringLiteral("%1 bytes, other content").arg(data.size())});
        // Removing each matched name leaves in the hash only the entries the new record lacks,
        // which are listed below as removed.
        before.remove(e.name);
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        c.fields.append({QStringLiteral("entry %1").arg(it.key()),
                         QStringLiteral("%1 bytes").arg(it.value().size()), QStringLiteral("none")});
}

// For example, "ABC" against "ABD" gives "differ from offset 2", and a record that only grew gives
// the shorter length as the offset.
void ByteFields(ThemeDiff::Change& c, const QByteArray& a, const QByteArray& b) {
    AddValue(c.fields, QStringLiteral("length"), a.size(), b.size());
    qsizetype first = 0;
    while (first < qMin(a.size(), b.size()) && a[first] == b[first])
        ++first;
    c.fields.append({QStringLiteral("bytes"), QString(), QStringLiteral("differ from offset %1").arg(first)});
}

// Compare runs only for elements whose bytes differ. The fallback to ByteFields gives every change
// at least one field, whether the kind has no typed comparison (fonts, plain bytes), a record
// could not be parsed, or all its parsed fields came out equal.
ThemeDiff::Change Compare(const QByteArray& name, int index, const QByteArray& a, const QByteArray& b) {
    ThemeDiff::Change c;
    c.index = index;
    switch (ThemeKinds::Of(name)) {
    case ThemeKind::Texture:
        TextureFields(c, a, b);
        break;
    case ThemeKind::Image:
        ImageFields(c, a, b);
        break;
    case ThemeKind::Record:
        RecordFields(c, RecordJson::TableFor(name), a, b);
        break;
    case ThemeKind::Texts: {
        // Only two records that are both exact text records compare as text; otherwise the bytes
        // are compared.
        const std::optional<QString> ta = SlotListJson::TextOf(a), tb = SlotListJson::TextOf(b);
        if (ta && tb)
            AddValue(c.fields, QStringLiteral("text"), *ta, *tb);
        break;
    }
    case ThemeKind::Colours: {
        const std::optional<QString> ca = SlotListJson::ColourOf(a), cb = SlotListJson::ColourOf(b);
        // The colour strings serve as their own shown form, so Text prints #RRGGBBAA without
        // quotes, while Json still quotes them as strings.
        if (ca && cb)
            AddValue(c.fields, QStringLiteral("colour"), *ca, *cb, *ca, *cb);
        break;
    }
    case ThemeKind::Archive:
        ArchiveFields(c, a, b);
        break;
    case ThemeKind::Font:
        break;
    case ThemeKind::Bytes:
        break;
    }
    if (c.fields.isEmpty())
        ByteFields(c, a, b);
    return c;
}

// Section keys: the escaped name, with ".2", ".3"... for repeats, as the
// folders of an unpacked theme are named.
QList<QString> Keys(const DbStore& db) {
    // Sections TXUR, TEXT, TXUR give the keys TXUR, TEXT and TXUR.2. The n-th repeat in one file
    // is thus matched to the n-th repeat in the other.
    QList<QString> keys;
    QHash<QString, int> seen;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        const QString base = ThemeNames::Escape(db.GetSectionStoredName(s));
        const int n = ++seen[base];
        keys.append(n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n));
    }
    return keys;
}

void CompareSlots(ThemeDiff::Section& s, const DbStore& a, const DbStore& b) {
    // Slots run up to the larger count. A section missing on one side has index -1 and counts as
    // holding no element, so each of its filled slots is either added or removed.
    const int count = qMax(s.countBefore, s.countAfter);
    // The stored name picks the comparison kind, taken from whichever side has the section.
    const QByteArray name =
        s.before >= 0 ? a.GetSectionStoredName(s.before) : b.GetSectionStoredName(s.after);
    for (int i = 0; i < count; ++i) {
        const bool ha = s.before >= 0 && a.HasElement(s.before, i),
                   hb = s.after >= 0 && b.HasElement(s.after, i);
        if (ha && !hb)
            s.removed.append(i);
        else if (!ha && hb)
            s.added.append(i);
        else if (ha && hb) {
            const QByteArray ea = a.GetElement(s.before, i), eb = b.GetElement(s.after, i);
            if (ea != eb)
                s.changed.append(Compare(name, i, ea, eb));
        }
    }
}

} // namespace

ThemeDiff ThemeDiff::Compare(const DbStore& a, const DbStore& b) {
    ThemeDiff diff;
    diff.header = HeaderFields(a.GetHeader(), b.GetHeader());
    const QList<QString> ka = Keys(a), kb = Keys(b);
    // By name through a hash: two files of many sections are compared in
    // time linear in their number.
    QHash<QString, int> inA, inB;
    for (int i = 0; i < ka.size(); ++i)
        inA.insert(ka[i], i);
    for (int j = 0; j < kb.size(); ++j)
        inB.insert(kb[j], j);
    // Sections of the old file come in its order, then those only in the new file in its order. A
    // key found in both files is one Section holding both indices.
    QList<Section> all;
    for (int i = 0; i < ka.size(); ++i) {
        Section s;
        s.name = ka[i];
        s.before = i;
        s.after = inB.value(ka[i], -1);
        all.append(s);
    }
    for (int j = 0; j < kb.size(); ++j)
        if (!inA.contains(kb[j])) {
            Section s;
            s.name = kb[j];
            s.after = j;
            all.append(s);
        }
    for (Section& s : all) {
        s.countBefore = s.before >= 0 ? a.GetElementCount(s.before) : 0;
        s.countAfter = s.after >= 0 ? b.GetElementCount(s.after) : 0;
        CompareSlots(s, a, b);
        // Sections that same() reports as unchanged are left out of the result.
        if (!s.same())
            diff.sections.append(s);
    }
    return diff;
}

// This is a prefix test, so a repeat key such as TXUR.2 counts too.
bool ThemeDiff::IsTextureSection(const QString& name) {
    return name.startsWith(QLatin1String("TXUR"));
}

QImage ThemeDiff::Picture(const DbStore& db, int section, int index) {
    // A missing section (index -1) or an empty slot gives a null picture, so callers can pass a
    // side that lacks the element.
    if (section < 0 || !db.HasElement(section, index))
        return {};
    return TextureDecoder::DecodeTexture(db.GetElement(section, index));
}

QImage ThemeDiff::DifferencePicture(const QImage& before, const QImage& after) {
    if (before.isNull() || before.size() != after.size())
        return {};
    QImage out(before.size(), QImage::Format_ARGB32);
    for (int y = 0; y < before.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        QRgb* lo = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            // Each pixel turns red where any channel differs, brighter with the difference: 128
            // plus it, capped at 255, so 10 gives 138 and 200 gives 255. Where the pixels are
            // equal, it is a light grey, the original's grey quartered and raised by 160, so it
            // stays between 160 and 223.
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = qMax(most, qAbs(int((la[x] >> shift) & 0xFF) - int((lb[x] >> shift) & 0xFF)));
            const int grey = qGray(la[x]) / 4 + 160;
            lo[x] = most ? qRgb(qMin(255, 128 + most), 0, 0) : qRgb(grey, grey, grey);
        }
    }
    return out;
}

QString ThemeDiff::Text() const {
    QString out;
    const auto fields = [](const QList<Field>& list) {
        QStringList parts;
        for (const Field& f : list)
            parts << (f.before.isEmpty() ? QStringLiteral("%1: %2").arg(f.name, f.after)
                                         : QStringLiteral("%1: %2 -> %3").arg(f.name, f.before, f.after));
        // Names and values come from the files (a raw data entry's name may
        // hold anything): control characters reach the terminal escaped.
        return TerminalText::Escaped(parts.join(QStringLiteral("; ")));
    };
    const auto indices = [](const QList<int>& list) {
        QStringList parts;
        for (int i : list)
            parts << ThemeNames::Slot(i);
        return parts.join(QStringLiteral(", "));
    };
    if (!header.isEmpty())
        out += QStringLiteral("header: %1\n").arg(fields(header));
    for (const Section& s : sections) {
        // The status reads added or removed when one side's index is -1. Slot counts are printed
        // only for a section present on both sides, since the added or removed lines already cover
        // the rest.
        out += s.before < 0  ? QStringLiteral("%1: added section\n").arg(s.name)
               : s.after < 0 ? QStringLiteral("%1: removed section\n").arg(s.name)
                             : QStringLiteral("%1:\n").arg(s.name);
        if (s.countBefore != s.countAfter && s.before >= 0 && s.after >= 0)
            out += QStringLiteral("  slots: %1 -> %2\n").arg(s.countBefore).arg(s.countAfter);
        if (!s.added.isEmpty())
            out += QStringLiteral("  added: %1\n").arg(indices(s.added));
        if (!s.removed.isEmpty())
            out += QStringLiteral("  removed: %1\n").arg(indices(s.removed));
        for (const Change& c : s.changed)
            out += QStringLiteral("  changed %1: %2\n").arg(ThemeNames::Slot(c.index), fields(c.fields));
    }
    return out;
}

QByteArray ThemeDiff::Json() const {
    // A value as data where the field has one, else the words shown.
    const auto value = [](const QJsonValue& v, const QString& shown) -> QByteArray {
        switch (v.type()) {
        case QJsonValue::String:
            return ThemeJson::Quote(v.toString());
        case QJsonValue::Double:
            return QByteArray::number(qint64(v.toDouble()));
        case QJsonValue::Null:
            return "null";
        case QJsonValue::Bool:
            return v.toBool() ? "true" : "false";
        default:
            return ThemeJson::Quote(shown);
        }
    };
    const auto fieldList = [&value](const QList<Field>& list, const char* indent) {
        QByteArray out = "[";
        for (qsizetype i = 0; i < list.size(); ++i)
            out += (i ? ",\n" : "\n") + QByteArray(indent) + "{\"name\": " + ThemeJson::Quote(list[i].name) +
                   ", \"old\": " + value(list[i].oldValue, list[i].before) +
                   ", \"new\": " + value(list[i].newValue, list[i].after) + "}";
        // The closing bracket sits two characters left of the entries, at the indent minus its
        // last two characters; an empty list closes at once as [].
        return out + (list.isEmpty() ? "]" : "\n" + QByteArray(indent).chopped(2) + "]");
    };
    const auto indexList = [](const QList<int>& list) {
        QByteArrayList parts;
        for (int i : list)
            parts << QByteArray::number(i);
        // Indices are written as plain numbers, unlike Text, which uses slot names.
        return "[" + parts.join(", ") + "]";
    };
    QByteArray out = "{\n  \"header\": {";
    // Header fields become keys of one object, each named by its field.
    for (qsizetype i = 0; i < header.size(); ++i)
        out += (i ? ", " : "") + ThemeJson::Quote(header[i].name) +
               ": {\"old\": " + value(header[i].oldValue, header[i].before) +
               ", \"new\": " + value(header[i].newValue, header[i].after) + "}";
    out += "},\n  \"sections\": [";
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        out += (i ? ",\n    {" : "\n    {") + QByteArray("\"name\": ") + ThemeJson::Quote(s.name);
        out += ", \"status\": " + QByteArray(s.before < 0  ? "\"added\""
                                             : s.after < 0 ? "\"removed\""
                                                           : "\"changed\"");
        out += ", \"oldCount\": " + QByteArray::number(s.countBefore) +
               ", \"newCount\": " + QByteArray::number(s.countAfter);
        out += ",\n     \"added\": " + indexList(s.added) + ", \"removed\": " + indexList(s.removed) +
               ",\n     \"changed\": [";
        for (qsizetype k = 0; k < s.changed.size(); ++k) {
            const Change& c = s.changed[k];
            out +=
                (k ? ",\n       {" : "\n       {") + QByteArray("\"index\": ") + QByteArray::number(c.index);
            // Only texture changes whose pixels were compared carry pixels and maxDifference.
            if (c.pixels >= 0)
                out += ", \"pixels\": " + QByteArray::number(c.pixels) +
                       ", \"maxDifference\": " + QByteArray::number(c.maxDifference);
            out += ", \"fields\": " + fieldList(c.fields, "         ") + "}";
        }
        out += s.changed.isEmpty() ? "]}" : "\n     ]}";
    }
    out += sections.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}
