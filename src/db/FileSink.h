/*
 * A ByteSink that stores into an AtomicFile held by reference, so the file must outlive the sink.
 */
#pragma once
#include "db/ByteSink.h"

class AtomicFile;

class FileSink : public ByteSink {
  public:
    explicit FileSink(AtomicFile& file) : m_file(file) {}

  protected:
    bool store(const char* data, qint64 n) override;
    bool storePieces(const std::vector<BytePiece>& pieces) override;

  private:
    AtomicFile& m_file;
};
