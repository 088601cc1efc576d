// The update server's version list, and the version comparison.
#include "../FuzzInput.h"
#include "selfupdate/VersionList.h"

// Any input is parsed as a version list; the run only checks invariants through FuzzInput::Expect
// and always returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = FuzzInput::Bytes(data, size);
    const auto entry = VersionList::FindEntry(text, "VXG_EDITOR");
    if (entry) {
        // A found entry needs a version and a file, is never newer than itself, and either has
        // size -1 with no hash or a positive size with a 32-byte SHA-256.
        FuzzInput::Expect(!entry->version.isEmpty() && !entry->file.isEmpty());
        FuzzInput::Expect(!VersionList::IsNewerVersion(entry->version, entry->version));
        FuzzInput::Expect((entry->size == -1 && entry->sha256.isEmpty()) ||
                          (entry->size > 0 && entry->sha256.size() == 32));
    }
    if (const auto dates = VersionList::FindDates(text))
        FuzzInput::Expect(dates->issued.isValid() && dates->expires.isValid());
    // Splitting the input gives two arbitrary version strings, and at most one of them may be
    // newer than the other.
    const QByteArray half = text.left(text.size() / 2);
    const QByteArray rest = text.mid(text.size() / 2);
    FuzzInput::Expect(!(VersionList::IsNewerVersion(half, rest) && VersionList::IsNewerVersion(rest, half)));
    return 0;
}
