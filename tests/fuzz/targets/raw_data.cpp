// Raw data archives: the entry table, each entry's bytes written back in
// place, and the path each entry name would take under a chosen folder.
#include "../FuzzInput.h"
#include "text/RawDataPath.h"
#include "text/RawDataRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray element = FuzzInput::Bytes(data, size);
    RawDataRecord record(element);
    for (int k = 0; k < record.EntryCount(); ++k) {
        const QByteArray bytes = record.Data(k);
        if (record.Entry(k)->inRange)
            FuzzInput::Expect(record.SetData(k, bytes));
        QString error;
        const QString path = RawDataPath::Resolve(QStringLiteral("/fuzz/out"), record.Entry(k)->name, error);
        FuzzInput::Expect(path.isEmpty() || path.startsWith(QStringLiteral("/fuzz/out/")));
    }
    FuzzInput::Expect(record.Bytes() == element);
    return 0;
}
