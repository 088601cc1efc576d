#include "db/FileSink.h"
#include "db/AtomicFile.h"

bool FileSink::store(const char* data, qint64 n) {
    return m_file.write(data, n);
}
