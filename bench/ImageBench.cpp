// The cost of one action's bare image access: open, read a word, close.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BenchImage.hpp"
#include "core/image/FileSystem.hpp"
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

// The restore point of a run's first write, as the write makes it: the
// whole 3 MiB image read from the file (warm in the page cache), then copied
// beside it under a temporary name, synced, renamed, the folder synced, the
// newest 20 kept. Between runs, untimed, one byte of the image changes, so a
// copy is always needed (the newest one is read and compared first, as in a
// run).
void BM_RestorePoint(benchmark::State& state) {
    const kelt::bench::TempDemo demo;
    kelt::FileSystem& fs = kelt::SystemFiles();
    std::vector<std::uint8_t> image(static_cast<std::size_t>(std::filesystem::file_size(demo.Path())));
    std::time_t when = 1'700'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::fstream f(demo.Path(), std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(0x300000);
            f.put(static_cast<char>(when));
        }
        state.ResumeTiming();
        const kelt::FileSystem::Handle h = fs.Open(demo.Path(), kelt::FileSystem::Mode::ReadOnly);
        if (h < 0 || kelt::ReadFully(fs, h, image.data(), image.size(), 0) != 0) {
            state.SkipWithError("cannot read the image");
            break;
        }
        fs.Close(h);
        benchmark::DoNotOptimize(kelt::MakeRestorePoint(fs, demo.Path(), image, ++when));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_RestorePoint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
