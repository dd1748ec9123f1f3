// The work a fresh main window does after its first paint: drawing all 74
// species pictures, which it spreads one a turn of the event loop.
#include <benchmark/benchmark.h>

#include "BenchApp.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "species/SpeciesArt.hpp"

namespace {

void BM_AllSpeciesPictures(benchmark::State& state) {
    kelt::bench::EnsureApplication();
    for (auto _ : state)
        for (int i = 0; i < kelt::kSpeciesCount; ++i) benchmark::DoNotOptimize(kelt::SpeciesPicture(i));
}
BENCHMARK(BM_AllSpeciesPictures)->Unit(benchmark::kMillisecond);

}  // namespace
