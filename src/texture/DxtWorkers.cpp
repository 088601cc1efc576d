/*
 * ThreadCount resolves the requested number of threads and caps it at the item count. Run hands
 * out fixed-size chunks of [0, count) from a shared atomic counter, with the calling thread
 * working alongside the pool.
 */
#include "DxtWorkers.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

int DxtWorkers::ThreadCount(int threads, int count) {
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    // For example, 8 threads for 3 items gives 3.
    return std::clamp(threads, 1, std::max(1, count));
}

void DxtWorkers::Run(int count, int threads, const std::function<void(int begin, int end)>& work) {
    if (count <= 0)
        return;
    const int n = ThreadCount(threads, count);
    if (n == 1) {
        work(0, count);
        return;
    }
    // This gives about sixteen chunks per thread. For example, 1000 rows on 4 threads gives chunks
    // of 15 rows.
    const int chunk = std::max(1, count / (n * 16));
    std::atomic<int> next{0};
    const auto worker = [&] {
        // Each fetch_add claims a distinct range. A worker stops once its claimed start reaches
        // count.
        for (int begin = next.fetch_add(chunk); begin < count; begin = next.fetch_add(chunk))
            work(begin, std::min(count, begin + chunk));
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(n - 1));
    for (int t = 1; t < n; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& thread : pool)
        thread.join();
}
