// The cost of one action's bare image access: open, read a word, close.
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "image/RomImage.hpp"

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

}  // namespace

BENCHMARK_MAIN();
