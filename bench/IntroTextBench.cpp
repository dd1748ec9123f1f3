// The Intro Text page's two image actions: "Get Text" and "Save Text".
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "image/RomImage.hpp"
#include "introtext/IntroText.hpp"

namespace {

constexpr std::int32_t kIntroOffset = 0x6458E;

void BM_GetIntroText(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    for (auto _ : state) {
        const auto region = kelt::ReadIntroRegion(path, kIntroOffset);
        benchmark::DoNotOptimize(kelt::IntroTextOfRegion(region));
    }
}
BENCHMARK(BM_GetIntroText);

void BM_SaveIntroText(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    const std::string text = kelt::IntroUpperCase(
        kelt::IntroTextOfRegion(kelt::ReadIntroRegion(path, kIntroOffset)));
    for (auto _ : state) {
        const std::string flat = kelt::RemoveLineBreaks(text);
        benchmark::DoNotOptimize(kelt::WriteIntroText(path, kIntroOffset, flat));
    }
}
BENCHMARK(BM_SaveIntroText);

// The same save, counting the system calls it makes on the file.
void BM_SaveIntroTextCalls(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    const std::string flat = std::string(780, 'A');
    kelt::IoCounts counts;
    for (auto _ : state) {
        kelt::RomImage img(path);
        benchmark::DoNotOptimize(kelt::WriteIntroText(img, kIntroOffset, flat));
        img.Close();
        counts = img.Counts();
    }
    state.counters["reads"] = counts.reads;
    state.counters["writes"] = counts.writes;
}
BENCHMARK(BM_SaveIntroTextCalls);

}  // namespace
