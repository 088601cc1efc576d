#pragma once
#include <QByteArray>

// Sequential output of the container writer. Small fields collect in a
// staging buffer and leave in large blocks, the way a copy tool writes.
class ByteSink {
  public:
    virtual ~ByteSink() = default;

    bool write(const char* data, qint64 n);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Sends what is staged; false when any write failed.
    bool flush();
    qint64 position() const { return m_position; }

  protected:
    // Stores `n` bytes; false on failure.
    virtual bool store(const char* data, qint64 n) = 0;

  private:
    static constexpr qint64 Staging = 1 << 20;
    static constexpr qint64 Direct = 64 << 10;
    QByteArray m_buffer;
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
