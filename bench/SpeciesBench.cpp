// One gallery click's editor value cycle through its core calls: write the
// shown species and the settings back, read everything, show. The click in
// the window, painting included, is in window/WindowBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "MemoryBoxes.hpp"
#include "shell/Module1.hpp"
#include "core/species/EditorCycle.hpp"

namespace {

void BM_SelectSpeciesCycle(benchmark::State& state) {
    kelt::Module1 m;
    kelt::InitialiseModule(m);
    m.Image = kelt::ImageFile(kelt::bench::DemoImagePath());
    kelt::EditorSession session = kelt::EditorSessionOf(m);
    kelt::bench::MemoryBoxes boxes;
    kelt::SelectSpecies(session, boxes, 0);
    int s = 0;
    for (auto _ : state) {
        s = (s + 1) % kelt::kSpeciesCount;
        kelt::SelectSpecies(session, boxes, s);
    }
}
BENCHMARK(BM_SelectSpeciesCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
