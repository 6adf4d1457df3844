#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Runs `work` over [0, count) in batches of `batch`, on a few threads when there is more than
// one batch; `work` must be safe to run on several batches at once.
template <typename Work> void inBatches(size_t count, const Work& work, size_t kBatch = 512)
{
    constexpr unsigned kMostThreads = 4;
    const unsigned threads = std::min({ std::max(1u, std::thread::hardware_concurrency()), kMostThreads,
        unsigned((count + kBatch - 1) / kBatch) });
    std::atomic<size_t> next { 0 };
    auto take = [&] {
        for (size_t from; (from = next.fetch_add(kBatch, std::memory_order_relaxed)) < count;)
            work(from, std::min(count, from + kBatch));
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(take);
    take();
    for (std::thread& helper : helpers)
        helper.join();
}
