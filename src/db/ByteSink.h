#pragma once
#include "db/BytePiece.h"

#include <QByteArray>

#include <memory>
#include <vector>

// Sequential output of the container writer. Small fields collect in a
// staging buffer; bytes that stay put until the next flush (the elements of
// the database being saved) are not copied at all. Both leave together, in
// order, in batches about the size a copy tool writes.
class ByteSink {
  public:
    virtual ~ByteSink() = default;

    // Copies `data`: the caller may change or free it as soon as this returns.
    bool write(const char* data, qint64 n);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Takes `data` where it is: it must stay there unchanged until the next
    // flush() has returned.
    bool writeInPlace(const char* data, qint64 n);
    // Sends what is pending; false when any write failed.
    bool flush();
    qint64 position() const { return m_position; }

  protected:
    // Stores `n` bytes; false on failure.
    virtual bool store(const char* data, qint64 n) = 0;
    // Stores the pieces in order; by default one store() each.
    virtual bool storePieces(const std::vector<BytePiece>& pieces);

  private:
    bool add(const char* data, qint64 n);

    // Bytes pending before they are sent; one piece larger than this goes alone.
    static constexpr qint64 Batch = 1 << 20;
    // Pieces pending at most: what one gathered write of the system takes.
    static constexpr size_t MaxPieces = 1024;
    // Below this, taking bytes in place costs more than copying them.
    static constexpr qint64 SmallestInPlace = 512;
    std::unique_ptr<char[]> m_staging; // Batch bytes, allocated on first use
    qint64 m_staged = 0;
    std::vector<BytePiece> m_pieces;
    qint64 m_pending = 0;
    qint64 m_position = 0;
    bool m_failed = false;
};

// Collects everything in memory.
class MemorySink : public ByteSink {
  public:
    QByteArray bytes;

  protected:
    bool store(const char* data, qint64 n) override {
        bytes.append(data, n);
        return true;
    }
};
