/*
 * Writes a typed cell into one field of an element by working on a copy of the element's bytes. It
 * refuses before writing when the element is empty, when the field overruns it, or when an integer
 * leaves the field's range. The changed copy goes back through SetElement with a label naming the
 * field and the element. Message turns each refusal into user text.
 */
#include "catalog/FieldStore.h"
#include "catalog/FieldRange.h"
#include "catalog/FieldValue.h"
#include "catalog/FormatScanner.h"
#include "db/ByteBuffer.h"
#include "db/ElementCommand.h"
#include "db/GraphicDB.h"

namespace {
bool fitsRange(const FieldDesc& field, const FieldCell& cell) {
    // Only integer and image fields are range-tested. Text the format cannot scan passes here and
    // is left for FieldValue::Store to accept or refuse.
    if (field.valueKind() != KindInteger && field.valueKind() != KindImage)
        return true;
    const std::optional<FormatScanner::Result> scanned = FormatScanner::ScanInt(field.format, cell.text);
    return !scanned || FieldRange::Of(field).Contains(scanned->exact);
}
} // namespace

FieldStore::Result FieldStore::Store(GraphicDB& db, int section, int element, const FieldDesc& field,
                                     const FieldCell& cell) {
    ByteBuffer copy(db.GetElement(section, element));
    // An empty copy counts as no element. Fits is tested before the range, so a field past the
    // element's end reports OutsideElement even for an out-of-range value.
    if (copy.size() == 0)
        return NoElement;
    // A field that does not lie wholly inside the element is never written:
    // writing it would need bytes the element does not have.
    if (!FieldValue::Fits(field, copy.size()))
        return OutsideElement;
    if (!fitsRange(field, cell))
        return OutOfRange;
    // The bytes before the write are kept so an unchanged result can be told apart without
    // touching the database.
    const QByteArray before = copy.bytes();
    if (!FieldValue::Store(field, cell, copy))
        return NotStorable;
    // The same value again changes no byte: no undo step, nothing modified.
    if (copy.bytes() == before)
        return Stored;
    const QString what = QStringLiteral("Change %1 of %2")
                             .arg(QString::fromLatin1(field.name).trimmed(),
                                  ElementCommand::NodeName(db.GetSectionName(section), element));
    // A negative SetElement result is reported as NoElement.
    return db.SetElement(section, element, copy.bytes(), what) < 0 ? NoElement : Stored;
}

QString FieldStore::Message(Result result, const FieldDesc& field, const FieldCell& cell) {
    switch (result) {
    case Stored:
        return {};
    case NoElement:
        return QStringLiteral("The element is empty or does not exist.");
    case OutsideElement:
        return QStringLiteral("The field lies outside the element's bytes.");
    case NotStorable:
        return QStringLiteral("This field's value cannot be stored.");
    case OutOfRange:
        // Uses the trimmed text, as FieldInput's own range refusal does, so both paths word the
        // refusal alike.
        return FieldRange::Of(field).Refusal(cell.text.trimmed(), QLatin1String(field.name));
    }
    return {};
}
