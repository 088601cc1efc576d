// The bzip2 reader that unpacks blocks on several threads, against libbz2
// alone on the same bytes: the same data, or the same failure.
#include "../FuzzInput.h"
#include "db/Bzip2.h"
#include "db/Bzip2ParallelSource.h"
#include "db/Bzip2Source.h"
#include "db/MemorySource.h"

namespace {
// Small: the inputs are, and the over-the-limit path is reached too.
constexpr qint64 Limit = qint64(1) << 22;

int ReadWhole(ByteSource& source, QByteArray& out) {
    return source.readAll(out, Limit);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray packed = FuzzInput::Bytes(data, size);
    MemorySource one(packed);
    Bzip2Source alone(one);
    QByteArray expected;
    const int expectedStatus = ReadWhole(alone, expected);
    MemorySource other(packed);
    Bzip2ParallelSource threads(other, 2, 0);
    QByteArray got;
    const int status = ReadWhole(threads, got);
    FuzzInput::Expect(status == expectedStatus);
    FuzzInput::Expect(status != 0 || got == expected);
    return 0;
}
