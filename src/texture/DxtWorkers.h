#pragma once
#include <functional>

// Splits [0, count) into contiguous ranges and runs them on worker threads.
// Callers write each item's result to its own slot, so the output never
// depends on how many threads ran.
class DxtWorkers {
public:
    // threads <= 0 picks the machine's core count.
    static int ThreadCount(int threads, int count);
    static void Run(int count, int threads, const std::function<void(int begin, int end)>& work);
};
