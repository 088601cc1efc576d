#pragma once
#include "db/FileSource.h"

#include <functional>

// A file source that tells how far reading has got in the file and lets the
// caller stop it: a load running beside a window reports progress and can be
// cancelled, which reads as a damaged file to the reader.
class ProgressFileSource : public FileSource {
  public:
    // Called after each block with the bytes read so far and the file's size;
    // returning false stops the read.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    ProgressFileSource(QIODevice& device, Progress progress);

  protected:
    qint64 fill(char* buffer, qint64 capacity) override;

  private:
    QIODevice& m_file;
    Progress m_progress;
    qint64 m_total = -1;
};
