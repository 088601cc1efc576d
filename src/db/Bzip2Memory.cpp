/*
 * Keeps the arrays libbz2 frees in a mutex-guarded list, and Allocate hands back one of exactly
 * the same byte count before falling back to malloc. Each piece carries its size in a header in
 * front of the pointer libbz2 sees, and Release reads that header to file the piece.
 */
#include "db/Bzip2Memory.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {
// Each piece starts with its size, in a header that keeps the payload aligned
// as malloc's own would be.
constexpr size_t Header = alignof(std::max_align_t);
} // namespace

Bzip2Memory::~Bzip2Memory() {
    for (const Piece& piece : m_free)
        std::free(piece.base);
}

void* Bzip2Memory::Allocate(void* self, int items, int size) {
    // Negative counts, and products that would overflow once the header is added, get null.
    if (items < 0 || size < 0 ||
        (size && size_t(items) > (std::numeric_limits<size_t>::max() - Header) / size_t(size)))
        return nullptr;
    const size_t bytes = size_t(items) * size_t(size);
    auto* memory = static_cast<Bzip2Memory*>(self);
    void* base = nullptr;
    {
        const std::lock_guard<std::mutex> hold(memory->m_lock);
        for (size_t i = 0; i < memory->m_free.size(); ++i)
            if (memory->m_free[i].size == bytes) {
                base = memory->m_free[i].base;
                // Swaps in the last entry, since order in the list does not matter.
                memory->m_free[i] = memory->m_free.back();
                memory->m_free.pop_back();
                break;
            }
    }
    if (!base && !(base = std::malloc(bytes + Header)))
        return nullptr;
    std::memcpy(base, &bytes, sizeof bytes);
    return static_cast<char*>(base) + Header;
}

void Bzip2Memory::Release(void* self, void* piece) {
    if (!piece)
        return;
    void* base = static_cast<char*>(piece) - Header;
    size_t bytes = 0;
    std::memcpy(&bytes, base, sizeof bytes);
    auto* memory = static_cast<Bzip2Memory*>(self);
    // push_back can throw bad_alloc while growing the list.
    try {
        const std::lock_guard<std::mutex> hold(memory->m_lock);
        memory->m_free.push_back({bytes, base});
    } catch (const std::bad_alloc&) {
        std::free(base); // no room to keep it: give it back instead
    }
}
