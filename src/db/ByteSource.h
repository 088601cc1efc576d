#pragma once
#include <QByteArray>

// Sequential bytes for the container reader: a file, memory, or a bzip2
// stream being unpacked. Reads go through a staging buffer so the many small
// fields cost no system calls, while large element reads go straight to their
// destination.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Reads exactly `n` bytes into `dst`; false when the data ends first.
    bool read(char* dst, qint64 n);
    // Reads everything left into `dst`, one buffer, asking for the size left
    // once. DbOutOfMemory when there is more than `limit` bytes, the source's
    // error when it fails, DbOk otherwise.
    int readAll(QByteArray& dst, qint64 limit);
    // Skips up to `n` bytes; returns how many were skipped.
    qint64 skip(qint64 n);
    qint64 position() const { return m_position; }
    // Bytes left when the source knows, -1 otherwise.
    virtual qint64 remaining() const { return -1; }
    // A DbStatus when the underlying data is damaged or unreadable, 0 otherwise.
    int error() const { return m_error; }

  protected:
    // Fills `buffer` with up to `capacity` bytes: the count, 0 at the end, -1 on error.
    virtual qint64 fill(char* buffer, qint64 capacity) = 0;
    void setError(int status) { m_error = status; }
    qint64 buffered() const { return m_end - m_begin; }

  private:
    qint64 drain(char* dst, qint64 n);

    static constexpr qint64 Staging = 1 << 20;
    QByteArray m_buffer;
    qint64 m_begin = 0;
    qint64 m_end = 0;
    qint64 m_position = 0;
    bool m_atEnd = false;
    int m_error = 0;
};
