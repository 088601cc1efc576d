/*
 * Reports widget records that break their layout. Check walks every section whose first four
 * characters name a registered type, reads that section's layout, and passes each existing element
 * to CheckElement. CheckElement reports fields that reach past the element's bytes and image
 * references to a missing "IMAG" element.
 */
#include "catalog/WidgetCheck.h"
#include "catalog/FieldValue.h"
#include "catalog/SectionTypes.h"
#include "db/ByteBuffer.h"
#include "db/CheckReport.h"
#include "db/GraphicDB.h"

namespace {
// An image reference of all one bits names no image on purpose.
bool isNoImage(qint64 value, int size) {
    // For a 2-byte field this is 0xFFFF.
    return value == (qint64(1) << (8 * size)) - 1;
}
} // namespace

void WidgetCheck::Check(CheckReport& report) {
    const GraphicDB& db = report.database();
    for (int section = 0; section < db.GetSectionCount(); ++section) {
        const QByteArray name = db.GetSectionName(section);
        // Sections of unregistered types are skipped, and the layout is worked out once per
        // section.
        const ViewParameter* type = SectionTypes::Find(name.left(4));
        if (!type)
            continue;
        const FieldTable fields = type->Layout(name);
        for (int element = 0; element < db.GetElementCount(section); ++element)
            if (db.HasElement(section, element))
                CheckElement(report, section, element, fields, db.GetElement(section, element));
    }
}

void WidgetCheck::CheckElement(CheckReport& report, int section, int element, FieldTable fields,
                               const QByteArray& bytes) {
    const ByteBuffer buffer(bytes);
    for (const FieldDesc& field : fields) {
        if (field.valueKind() == KindConstant || field.valueKind() == KindEmpty)
            continue;
        // Only fields that lie inside the element are read. A field that does not is reported
        // once, with its offset, size and the element's size.
        if (!FieldValue::Fits(field, bytes.size())) {
            report.Add(
                section, element,
                QStringLiteral("field \"%1\" (offset %2, %3 bytes) lies outside the element of %4 bytes")
                    .arg(QLatin1String(field.name))
                    .arg(field.offset)
                    .arg(field.size)
                    .arg(bytes.size()));
            continue;
        }
        if (field.valueKind() != KindImage)
            continue;
        const qint64 image = FieldValue::ReadUnsigned(field, buffer);
        // A negative read, or the all-ones marker, is never looked up among the images.
        if (image >= 0 && !isNoImage(image, field.size) && !report.HasElementOf("IMAG", image))
            report.Add(section, element,
                       QStringLiteral("field \"%1\" refers to image %2, which does not exist")
                           .arg(QLatin1String(field.name))
                           .arg(QString::asprintf("%04X", int(image))));
    }
}
