#include "db/FileSink.h"

#include <QIODevice>

bool FileSink::store(const char* data, qint64 n) { return m_device.write(data, n) == n; }
