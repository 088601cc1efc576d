#pragma once
#include <functional>

// Runs work(i) for every i in [0, count) on every core; each index runs
// exactly once, on some thread. Returns when all have run.
class ThemeWorkers {
  public:
    static void ForEach(int count, const std::function<void(int)>& work);
};
