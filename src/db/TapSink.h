#pragma once
#include "db/ByteSink.h"
#include "db/ByteTap.h"

// Passes bytes on to another sink, showing each block to a tap first.
class TapSink : public ByteSink {
  public:
    TapSink(ByteSink& out, ByteTap* tap) : m_out(out), m_tap(tap) {}

  protected:
    bool store(const char* data, qint64 n) override { return storePieces({{data, n}}); }
    // The pieces stay where they are until this returns, so the other sink
    // takes them in place too.
    bool storePieces(const std::vector<BytePiece>& pieces) override {
        for (const BytePiece& p : pieces) {
            if (m_tap)
                m_tap->observe(p.data, p.size);
            if (!m_out.writeInPlace(p.data, p.size))
                return false;
        }
        return m_out.flush();
    }

  private:
    ByteSink& m_out;
    ByteTap* m_tap;
};
