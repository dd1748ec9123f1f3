// The Palettes page's two image actions: reading a suit colour and "Set Color".
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "core/image/RomImage.hpp"
#include "core/palette/PaletteChooser.hpp"

namespace {

void BM_ReadSuitColour(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    // The selection is built once from an empty one, outside the loop, so only ReadSuitColour is
    // timed.
    const kelt::SuitSelection sel = kelt::SelectSuitColour({}, "Varia", 9);
    for (auto _ : state) benchmark::DoNotOptimize(kelt::ReadSuitColour(path, sel));
}
BENCHMARK(BM_ReadSuitColour);

void BM_SetSuitColour(benchmark::State& state) {
    kelt::ImageFile path(kelt::bench::DemoImagePath());
    const kelt::SuitSelection sel = kelt::SelectSuitColour({}, "Samus", 15);
    kelt::IoCounts counts;
    for (auto _ : state) {
        // Each iteration opens, writes and closes on its own. counts keeps only the last
        // iteration's figures, so the counters show one "Set Color", not a total.
        kelt::RomImage img(path);
        kelt::WriteSuitColour(img, sel, 0x1234);
        img.Close();
        counts = img.Counts();
    }
    state.counters["reads"] = counts.reads;
    state.counters["writes"] = counts.writes;
}
BENCHMARK(BM_SetSuitColour);

}  // namespace
