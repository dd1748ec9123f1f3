// Times two programs as whole processes in pairs, in one invocation: each
// pair runs both, alternating which goes first, and the ratio of the pair's
// wall times is kept; prints the medians of each, the median of the ratios,
// and the peak memory (maximum resident set) of each.
//   kelt_pair_timer PAIRS BASE_PROGRAM OTHER_PROGRAM
// Both run in the current folder with standard output and error discarded;
// a run that does not exit with 0 stops the timing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long peakKb = 0;
};

Run Spawn(const char* program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "kelt_pair_timer: cannot start %s\n", program);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kelt_pair_timer: %s ended with status %d\n", program, status);
        std::exit(2);
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), usage.ru_maxrss};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: kelt_pair_timer PAIRS BASE_PROGRAM OTHER_PROGRAM\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    Spawn(argv[2]);  // the first run of each reads its files from the disk; not kept
    Spawn(argv[3]);
    std::vector<double> base, other, ratio, baseKb, otherKb, kbRatio;
    for (int i = 0; i < pairs; ++i) {
        Run a, b;
        if (i % 2 == 0) {
            a = Spawn(argv[2]);
            b = Spawn(argv[3]);
        } else {
            b = Spawn(argv[3]);
            a = Spawn(argv[2]);
        }
        base.push_back(a.ms);
        other.push_back(b.ms);
        ratio.push_back(b.ms / a.ms);
        baseKb.push_back(static_cast<double>(a.peakKb));
        otherKb.push_back(static_cast<double>(b.peakKb));
        kbRatio.push_back(static_cast<double>(b.peakKb) / static_cast<double>(a.peakKb));
    }
    std::printf(
        "%d pairs: base %.1f ms, other %.1f ms (medians); time ratio %.2f (median of the pairs' ratios, "
        "from %.2f to %.2f)\n",
        pairs, Median(base), Median(other), Median(ratio), *std::min_element(ratio.begin(), ratio.end()),
        *std::max_element(ratio.begin(), ratio.end()));
    std::printf("peak memory: base %.0f kB, other %.0f kB (medians); ratio %.2f (median of the pairs' ratios)\n",
                Median(baseKb), Median(otherKb), Median(kbRatio));
    return 0;
}
