#pragma once
#include "db/ByteSink.h"
#include "db/ByteTap.h"

// Passes bytes on to another sink, showing each block to a tap first.
class TapSink : public ByteSink {
  public:
    TapSink(ByteSink& out, ByteTap* tap) : m_out(out), m_tap(tap) {}

  protected:
    bool store(const char* data, qint64 n) override {
        if (m_tap)
            m_tap->observe(data, n);
        return m_out.write(data, n) && m_out.flush();
    }

  private:
    ByteSink& m_out;
    ByteTap* m_tap;
};
