// kelt-cli export and diff of the 3 MiB demo image as whole processes, the
// way a user runs them, each paired with a bare cmp of the same two files
// (the image and an identical copy, so cmp reads both to the end). The two
// commands run in turn in every iteration; "ratio" is the median of the
// pairwise ratios kelt-cli / cmp, so the machine's drift cancels out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchImage.hpp"

extern char** environ;

namespace {

double Seconds(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) throw std::runtime_error(args[0] + " failed");
    return took.count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_CliAgainstCmp(benchmark::State& state, const std::string& command) {
    const std::string& a = kelt::bench::DemoImagePath();
    const std::string b = std::filesystem::path(a).replace_filename("COPY.SMC").string();
    std::filesystem::copy_file(a, b, std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> cli = command == "export" ? std::vector<std::string>{KELT_CLI, "export", a}
                                                             : std::vector<std::string>{KELT_CLI, "diff", a, b};
    std::vector<double> cmpTimes, cliTimes, ratios;
    for (auto _ : state) {
        const double c = Seconds({"cmp", a, b});
        const double k = Seconds(cli);
        state.SetIterationTime(k);
        cmpTimes.push_back(c);
        cliTimes.push_back(k);
        ratios.push_back(k / c);
    }
    state.counters["cmp_ms"] = 1e3 * Median(cmpTimes);
    state.counters["cli_ms"] = 1e3 * Median(cliTimes);
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK_CAPTURE(BM_CliAgainstCmp, export, std::string("export"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliAgainstCmp, diff, std::string("diff"))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
