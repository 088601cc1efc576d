#pragma once
#include <functional>

// Runs work over [0, count) on worker threads, handing out small chunks
// in turn so that uneven rows (flat sky against detailed ground) still keep
// every core busy. Callers write each item's result to its own slot, so
// the output never depends on how many threads ran or who took which chunk.
class DxtWorkers {
  public:
    // threads <= 0 picks the machine's core count.
    static int ThreadCount(int threads, int count);
    static void Run(int count, int threads, const std::function<void(int begin, int end)>& work);
};
