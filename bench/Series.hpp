#pragma once
// Per-event samples and their order statistics: the budgets are medians of
// single events, which a mean over a batch would hide.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace kelt::bench {

class Series {
public:
    void Add(double x) { v_.push_back(x); }
    std::size_t Size() const { return v_.size(); }
    // q in [0, 1]; the median is Quantile(0.5). Zero when empty.
    double Quantile(double q) const {
        if (v_.empty()) return 0;
        std::vector<double> s = v_;
        std::sort(s.begin(), s.end());
        const double at = q * static_cast<double>(s.size() - 1);
        const auto lo = static_cast<std::size_t>(at);
        const std::size_t hi = std::min(lo + 1, s.size() - 1);
        return s[lo] + (s[hi] - s[lo]) * (at - static_cast<double>(lo));
    }
    double Median() const { return Quantile(0.5); }

private:
    std::vector<double> v_;
};

// The calling thread's processor time: what the program itself spends,
// without the time it waits for the disk.
inline double CpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kelt::bench
