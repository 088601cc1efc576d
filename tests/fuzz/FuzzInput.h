#pragma once
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every fuzz target shares: the input as bytes, an optional first byte
// that picks a variant, and a failure that libFuzzer and the replay driver
// both report as a crash.
namespace FuzzInput {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first byte (0 for empty input) and the bytes after it.
inline uint8_t Selector(const uint8_t* data, size_t size) {
    return size ? data[0] : 0;
}
inline QByteArray Rest(const uint8_t* data, size_t size) {
    return size ? Bytes(data + 1, size - 1) : QByteArray();
}

// A property every input must keep was broken.
[[noreturn]] inline void Broken() {
    std::abort();
}
inline void Expect(bool holds) {
    if (!holds)
        Broken();
}

} // namespace FuzzInput

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
