#pragma once
#include <QByteArray>
#include <QList>

// Buffers whose size was read from a file, a folder or a database: the one
// path such sizes are allocated through. An allocation that cannot be had
// throws std::bad_alloc, as the C++ library's do, and the reader's handler
// turns it into a message. Qt's QList(n, value) does not check what it
// allocates and writes through a null pointer instead: a crash.
class SizedAllocation {
  public:
    // `n` flags, all false.
    static QList<bool> Flags(qsizetype n);
    // `n` zero bytes.
    static QByteArray Zeros(qsizetype n);
    // Room for at least `n` bytes in `bytes`, so growing it up to `n` by
    // resize allocates nothing more.
    static void Reserve(QByteArray& bytes, qsizetype n);
};
