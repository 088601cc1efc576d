// The container loader in its three forms (plain, MAPGFX, bzip2), then save,
// reload and compare: what the editor writes it must read back unchanged.
#include "../FuzzInput.h"
#include "db/ByteSink.h"
#include "db/Bzip2Source.h"
#include "db/ContainerFormat.h"
#include "db/DbStatus.h"
#include "db/GraphicDB.h"
#include "db/MemorySource.h"

namespace {
QByteArray Saved(GraphicDB& db) {
    MemorySink sink;
    FuzzInput::Expect(db.SaveTo(sink, [] { return int(DbOk); }) == DbOk);
    return sink.bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int mode = FuzzInput::Selector(data, size) % 3;
    const bool mapgfx = mode == 1;
    MemorySource file(FuzzInput::Rest(data, size));
    GraphicDB db;
    // Inputs are small; a small cap reaches the over-the-limit paths too and
    // keeps each run's buffers small (the sanitizer maps big ones afresh).
    db.SetLoadLimit(qint64(1) << 18);
    int status = DbOk;
    if (mode == 2) {
        Bzip2Source unpacked(file);
        status = db.LoadFrom(unpacked, false);
    } else {
        status = db.LoadFrom(file, mapgfx);
    }
    if (status != DbOk)
        return 0;
    const QByteArray first = Saved(db);
    GraphicDB again;
    FuzzInput::Expect(again.LoadBytes(first, mapgfx) == DbOk);
    FuzzInput::Expect(again.GetSectionCount() == db.GetSectionCount());
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        FuzzInput::Expect(again.GetSectionName(s) == db.GetSectionName(s));
        FuzzInput::Expect(again.GetElementCount(s) == db.GetElementCount(s));
        for (int e = 0; e < db.GetElementCount(s) && !mapgfx; ++e)
            FuzzInput::Expect(again.GetElement(s, e) == db.GetElement(s, e));
    }
    // MAPGFX pads elements to whole words once; from then on nothing changes.
    FuzzInput::Expect(Saved(again) == first);
    return 0;
}
