// Text colour records: reading, and writing back what was read.
#include "../FuzzInput.h"
#include "text/TextColourRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray record = FuzzInput::Bytes(data, size);
    const QColor colour = TextColourRecord::ReadColour(record);
    TextColourRecord::ColourText(colour);
    const bool written = TextColourRecord::WriteColour(record, colour);
    // Writing succeeds exactly when the record holds at least MinimumSize bytes. The write happens
    // in place and never changes the record's size.
    FuzzInput::Expect(written == (size >= size_t(TextColourRecord::MinimumSize)));
    FuzzInput::Expect(record.size() == qsizetype(size));
    if (written)
        FuzzInput::Expect(TextColourRecord::ColourText(TextColourRecord::ReadColour(record)) ==
                          TextColourRecord::ColourText(colour));
    return 0;
}
