// The descriptor update: any descriptor text refreshed for a data file, and
// its checksums pass the integrity check.
#include "../FuzzInput.h"
#include "descriptor/DescriptorCheck.h"
#include "descriptor/DescriptorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = FuzzInput::Bytes(data, size);
    const uint16_t crc = DescriptorFile::DescriptorCrc(text);
    const QByteArray refreshed = DescriptorFile::Refreshed(text, &crc, "SIZE:", "4096");
    FuzzInput::Expect(refreshed.size() >= 8);
    // Whatever size line it ends up with, its checksums must agree with the check.
    const QByteArray sizeLine = DescriptorFile::KeyValue(refreshed, "SIZE:");
    bool number = false;
    const qint64 value = sizeLine.toLongLong(&number);
    if (number && QByteArray::number(value) == sizeLine)
        FuzzInput::Expect(DescriptorCheck::ProblemOf(refreshed, value, crc).isEmpty());
    return 0;
}
