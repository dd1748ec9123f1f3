// The door pane's two image actions: the scan the mapper runs at load and
// after each Place Door, and one Place Door's write.
#include <benchmark/benchmark.h>

#include "BenchImage.hpp"
#include "core/image/RomImage.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/DoorListText.hpp"
#include "core/mapper/DoorTable.hpp"

namespace {

void BM_DoorScan(benchmark::State& state) {
    const std::string& path = kelt::bench::DemoImagePath();
    for (auto _ : state) {
        auto lines = kelt::WithImage(path, [](kelt::RomImage& img) { return kelt::ReadDoorList(img); });
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_DoorScan)->Unit(benchmark::kMicrosecond);

// Place Door as the pane runs it: Figure step, check, bytes, one write, then
// the rescan.
void BM_PlaceDoor(benchmark::State& state) {
    const std::string& path = kelt::bench::DemoImagePath();
    auto lines = kelt::WithImage(path, [](kelt::RomImage& img) { return kelt::ReadDoorList(img); });
    const kelt::DoorEntry line = lines.front();
    const std::string shown = kelt::DoorLineText(line.bytes);  // the double-clicked line, as its list showed it
    for (auto _ : state) {
        kelt::DoorFieldTexts fields = kelt::SplitDoorLine(shown);
        fields[2] = kelt::FigureDoorCap(fields[1], fields[2], fields[3]);
        if (kelt::CheckDoorFields(fields) != kelt::DoorFieldProblem::None) state.SkipWithError("fields");
        lines = kelt::WithImage(path, [&](kelt::RomImage& img) {
            kelt::WriteDoorLine(img, line.position, kelt::DoorBytesOf(fields));
            return kelt::ReadDoorList(img);
        });
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_PlaceDoor)->Unit(benchmark::kMicrosecond);

}  // namespace
