#pragma once
#include <QtGlobal>

// Finds where `bzip2 -9` ends each block: a block is full when its first
// run-length step (runs of 4 to 255 equal bytes become 4 bytes and a count)
// has produced 899,981 bytes, and the run still open at that moment starts
// the next block. Cutting the input at exactly these places lets every block
// be compressed on its own, in parallel, and come out bit for bit as the
// single-threaded compressor would have made it.
class Bzip2BlockCut {
  public:
    // Scans `n` more bytes; returns the offset (counted from the first byte
    // scanned since the last cut) where the current block ends, or -1 when it
    // does not end within what was scanned. After a cut, scan again from it.
    qint64 scan(const char* data, qint64 n);
    void reset() { *this = Bzip2BlockCut(); }

    static constexpr qint64 BlockLimit = 100000 * 9 - 19;

  private:
    int m_ch = 256; // the byte of the open run; 256 before the first
    int m_len = 0;  // length of the open run
    qint64 m_block = 0;
    qint64 m_scanned = 0;
};
