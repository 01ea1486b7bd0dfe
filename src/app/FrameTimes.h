#pragma once
// Keeps the durations of recent frames, for the on-screen frame counter and the benchmark.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace app {

class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity = 120) : Capacity(capacity) {}

    // Adds one frame's duration in seconds; the oldest falls out once the window is full.
    void Add(double seconds) {
        if (Samples.size() < Capacity) {
            Samples.push_back(seconds);
        } else {
            Samples[Next] = seconds;
            Next = (Next + 1) % Capacity;
        }
    }
    std::size_t Count() const { return Samples.size(); }
    // The share-th quantile (0.5 the median, 0.99 the 99th percentile) in seconds; 0 when empty.
    double Quantile(double share) const {
        if (Samples.empty()) return 0;
        std::vector<double> sorted = Samples;
        std::sort(sorted.begin(), sorted.end());
        auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    }
    double Mean() const {
        double sum = 0;
        for (double s : Samples)
            sum += s;
        return Samples.empty() ? 0 : sum / static_cast<double>(Samples.size());
    }

private:
    std::size_t Capacity;
    std::size_t Next = 0;
    std::vector<double> Samples;
};

} // namespace app
