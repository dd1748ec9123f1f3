// The Intro Text page's two image actions: "Get Text" and "Save Text".
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "core/image/RomImage.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"

namespace {

// Each iteration reads the intro region afresh at kIntroTextOffset and turns it into text, so the
// figure covers both "Get Text" steps. DoNotOptimize keeps the result from being dropped.
void BM_GetIntroText(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    for (auto _ : state) {
        const auto region = kelt::ReadIntroRegion(path, kelt::kIntroTextOffset);
        benchmark::DoNotOptimize(kelt::IntroTextOfRegion(region));
    }
}
BENCHMARK(BM_GetIntroText);

void BM_SaveIntroText(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    // The text is read from the image once, outside the timed loop, and upper-cased. Each
    // iteration then saves that same text, timing only the line-break removal and the write.
    const std::string text =
        kelt::IntroUpperCase(kelt::IntroTextOfRegion(kelt::ReadIntroRegion(path, kelt::kIntroTextOffset)));
    for (auto _ : state) {
        const std::string flat = kelt::RemoveLineBreaks(text);
        benchmark::DoNotOptimize(kelt::WriteIntroText(path, kelt::kIntroTextOffset, flat));
    }
}
BENCHMARK(BM_SaveIntroText);

// The same save, counting the system calls it makes on the file.
void BM_SaveIntroTextCalls(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    const std::string flat = std::string(780, 'A');
    kelt::IoCounts counts;
    for (auto _ : state) {
        // The save gets its own RomImage rather than the ImageFile, so Counts() covers just this
        // one open, write and close.
        kelt::RomImage img(path);
        benchmark::DoNotOptimize(kelt::WriteIntroText(img, kelt::kIntroTextOffset, flat));
        img.Close();
        // counts is overwritten on every iteration, so the counters report a single save's reads
        // and writes, not a sum over the run.
        counts = img.Counts();
    }
    state.counters["reads"] = counts.reads;
    state.counters["writes"] = counts.writes;
}
BENCHMARK(BM_SaveIntroTextCalls);

}  // namespace
