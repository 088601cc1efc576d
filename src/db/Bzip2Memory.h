#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

// Working memory for the block compressors of one packed save. Every block
// asks libbz2 for the same few large arrays (about 7.6 MB at level 9) and
// frees them when done; handing the freed arrays to the next block instead of
// back to the system saves faulting in (and zeroing) fresh pages for every
// block. Holds at most what the compressors running at once use, and gives
// it all back when destroyed.
class Bzip2Memory {
  public:
    Bzip2Memory() = default;
    ~Bzip2Memory();
    Bzip2Memory(const Bzip2Memory&) = delete;
    Bzip2Memory& operator=(const Bzip2Memory&) = delete;

    // libbz2's allocation hooks, with this object as their `opaque`.
    static void* Allocate(void* self, int items, int size);
    static void Release(void* self, void* piece);

  private:
    struct Piece {
        size_t size;
        void* base;
    };
    std::mutex m_lock;
    std::vector<Piece> m_free;
};
