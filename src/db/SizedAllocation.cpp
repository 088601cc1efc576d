/*
 * Allocates buffers whose sizes come from read data, reserving and checking capacity before
 * anything is written.
 */
#include "db/SizedAllocation.h"

#include <new>

namespace {
// Reserves first and checks what was reserved: only then is anything written.
template <typename Container> Container Filled(qsizetype n, typename Container::value_type value) {
    // A negative size is refused the same way as an allocation that fails.
    if (n < 0)
        throw std::bad_alloc();
    Container out;
    out.reserve(n);
    // A capacity short of n becomes bad_alloc before resize writes anything.
    if (out.capacity() < n)
        throw std::bad_alloc();
    out.resize(n, value);
    return out;
}
} // namespace

QList<bool> SizedAllocation::Flags(qsizetype n) {
    return Filled<QList<bool>>(n, false);
}

QByteArray SizedAllocation::Zeros(qsizetype n) {
    return Filled<QByteArray>(n, '\0');
}

void SizedAllocation::Reserve(QByteArray& bytes, qsizetype n) {
    if (n < 0)
        throw std::bad_alloc();
    bytes.reserve(n);
    if (bytes.capacity() < n)
        throw std::bad_alloc();
}
