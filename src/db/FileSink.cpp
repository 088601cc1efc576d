/*
 * Passes every store straight through to the AtomicFile the sink was given.
 */
#include "db/FileSink.h"
#include "db/AtomicFile.h"

bool FileSink::store(const char* data, qint64 n) {
    return m_file.write(data, n);
}

bool FileSink::storePieces(const std::vector<BytePiece>& pieces) {
    return m_file.write(pieces.data(), qsizetype(pieces.size()));
}
