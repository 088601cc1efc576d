#include "db/FileSource.h"
#include "db/DbStatus.h"
#include "db/MemoryHint.h"
#include "db/ThisProcess.h"

#include <QFile>

#include <cerrno>
#include <thread>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <unistd.h>
#define FILESOURCE_PREAD
#endif

namespace {

// Below this a read is not worth a second thread; each thread takes at least this much.
constexpr qint64 SpreadPart = qint64(8) << 20;
constexpr int MostThreads = 4;

} // namespace

qint64 FileSource::remaining() const {
    return m_device.isSequential() ? -1 : m_device.size() - m_device.pos();
}

qint64 FileSource::fill(char* buffer, qint64 capacity) {
    if (capacity >= 2 * SpreadPart)
        if (const qint64 n = fillSpread(buffer, capacity); n >= 0)
            return n;
    // What is about to be copied into is backed in one call rather than a
    // page at a time during the copy.
    if (const qint64 left = remaining(); capacity >= (qint64(1) << 20) && left > 0)
        MemoryHint::Populate(buffer, qMin(capacity, left));
    const qint64 n = m_device.read(buffer, capacity);
    if (n < 0)
        setError(DbTooShort);
    return n;
}

// A large read of a file on disk, split among the cores: each thread backs
// and fills its own part of the buffer, so touching fresh memory for the
// first time and copying into it, which is most of a load, run side by side.
// -1 where the device is no file the system can read at an offset.
qint64 FileSource::fillSpread(char* buffer, qint64 capacity) {
#ifdef FILESOURCE_PREAD
    auto* file = qobject_cast<QFile*>(&m_device);
    if (!file || file->isSequential() || file->handle() < 0)
        return -1;
    const qint64 start = file->pos();
    const qint64 size = qMin(capacity, file->size() - start);
    const int threads = int(qMin<qint64>(qMin(ThisProcess::UsableCores(), MostThreads), size / SpreadPart));
    if (threads < 2)
        return -1;
    const int fd = file->handle();
    struct Part {
        qint64 begin, size, got = 0;
        bool failed = false;
    };
    std::vector<Part> parts;
    const qint64 each = (size / threads + 4095) & ~qint64(4095);
    for (qint64 begin = 0; begin < size; begin += each)
        parts.push_back({begin, qMin(each, size - begin)});
    const auto readPart = [&](Part& part) {
        MemoryHint::Populate(buffer + part.begin, part.size);
        while (part.got < part.size) {
            const ssize_t n = ::pread(fd, buffer + part.begin + part.got, size_t(part.size - part.got),
                                      off_t(start + part.begin + part.got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                part.failed = n < 0;
                break;
            }
            part.got += n;
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (size_t i = 1; i < parts.size(); ++i)
            helpers.emplace_back(readPart, std::ref(parts[i]));
    } catch (const std::system_error&) {
        // No thread to be had: the rest is read on this one.
        for (size_t i = helpers.size() + 1; i < parts.size(); ++i)
            readPart(parts[i]);
    }
    readPart(parts[0]);
    for (std::thread& t : helpers)
        t.join();
    // The data runs on to the first part that came back short (a file that
    // shrank meanwhile ends there).
    qint64 total = 0;
    for (const Part& part : parts) {
        if (part.failed) {
            setError(DbTooShort);
            return -1;
        }
        total += part.got;
        if (part.got < part.size)
            break;
    }
    if (!file->seek(start + total)) {
        setError(DbTooShort);
        return -1;
    }
    return total;
#else
    Q_UNUSED(buffer);
    Q_UNUSED(capacity);
    return -1;
#endif
}
