// Text records: reading an arbitrary element, and the record written back
// from what was read reads the same.
#include "../FuzzInput.h"
#include "text/TextRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = TextRecord::TextToHost(FuzzInput::Bytes(data, size));
    const QByteArray record = TextRecord::TextToFile(text);
    FuzzInput::Expect(record.size() == TextRecord::RecordSize(text.size()));
    FuzzInput::Expect(TextRecord::TextToHost(record) == text);
    return 0;
}
