#include "DxtWorkers.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <QtGlobal>

int DxtWorkers::ThreadCount(int threads, int count)
{
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(threads, 1, std::max(1, count));
}

void DxtWorkers::Run(int count, int threads, const std::function<void(int begin, int end)>& work)
{
    if (count <= 0)
        return;
    const int n = ThreadCount(threads, count);
    if (n == 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(size_t(n - 1));
    for (int t = 1; t < n; ++t)
        pool.emplace_back(work, int(qint64(count) * t / n), int(qint64(count) * (t + 1) / n));
    work(0, int(qint64(count) / n));
    for (auto& thread : pool)
        thread.join();
}
