// The cost of one action's bare image access: open, read a word, close.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "BenchImage.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace {

void BM_OpenReadWordClose(benchmark::State& state) {
    const std::string& path = kelt::bench::DemoImagePath();
    for (auto _ : state) {
        kelt::RomImage img(path);
        benchmark::DoNotOptimize(img.ReadWord(0xB4CE));
        img.Close();
    }
}
BENCHMARK(BM_OpenReadWordClose);

// The restore point of a run's first write: the whole 3 MiB image copied
// beside it under a temporary name, synced, renamed, the folder synced, the
// newest 20 kept. One byte differs each time, so a copy is always needed
// (the newest one is read and compared first, as in a run).
void BM_RestorePoint(benchmark::State& state) {
    const kelt::bench::TempDemo demo;
    std::ifstream in(demo.Path(), std::ios::binary);
    std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    std::time_t when = 1'700'000'000;
    for (auto _ : state) {
        image[0x300000] = static_cast<std::uint8_t>(when);
        benchmark::DoNotOptimize(kelt::MakeRestorePoint(kelt::SystemFiles(), demo.Path(), image, ++when));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_RestorePoint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
