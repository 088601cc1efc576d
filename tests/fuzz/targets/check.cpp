// The integrity check over any database the loader accepts.
#include "../FuzzInput.h"
#include "db/GraphicDB.h"
#include "check/DatabaseCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GraphicDB db;
    if (db.LoadBytes(FuzzInput::Bytes(data, size), false) != 0)
        return 0;
    for (const CheckReport::Problem& problem : DatabaseCheck::Run(db))
        FuzzInput::Expect(!problem.what.isEmpty() && problem.element >= -1);
    return 0;
}
