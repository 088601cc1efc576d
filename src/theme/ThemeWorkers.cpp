/*
 * Hands out indices from a shared atomic counter to a pool of threads that includes the calling
 * thread.
 */
#include "theme/ThemeWorkers.h"

#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

void ThemeWorkers::ForEach(int count, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    // At least one thread and never more than count, so no thread is started that could find
    // nothing to do.
    const int threads = qBound(1, QThread::idealThreadCount(), qMax(1, count));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}
