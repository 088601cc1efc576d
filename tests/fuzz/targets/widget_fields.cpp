// Every field of every widget record layout read from an arbitrary element
// and stored back; the hexadecimal dump of the element.
#include "../FuzzInput.h"
#include "catalog/FieldValue.h"
#include "catalog/HexDump.h"
#include "catalog/SectionTypes.h"
#include "db/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<ViewParameter*>& types = SectionTypes::All();
    // Selector's value modulo the number of types always gives a valid index into
    // SectionTypes::All().
    const ViewParameter& type = *types[FuzzInput::Selector(data, size) % types.size()];
    const QByteArray element = FuzzInput::Rest(data, size);
    // The default layout followed by each version's field table, so every layout a record can be
    // read with is tried.
    QList<FieldTable> layouts{type.DefaultLayout()};
    for (const VersionTable& version : type.versions())
        layouts.append(version.fields);
    for (const FieldTable& fields : layouts) {
        for (const FieldDesc& field : fields) {
            // Each field is decoded from its own buffer and stored into a separate copy. A store
            // must keep the element's length, and may succeed only when Fits accepts the field for
            // that size.
            const FieldCell cell = FieldValue::Decode(field, ByteBuffer(element));
            ByteBuffer copy(element);
            const bool stored = FieldValue::Store(field, cell, copy);
            FuzzInput::Expect(copy.size() == element.size());
            FuzzInput::Expect(!stored || FieldValue::Fits(field, element.size()));
        }
    }
    // Only that the dump of arbitrary bytes returns is checked.
    HexDump::Rows(element);
    return 0;
}
