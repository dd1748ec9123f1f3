// One room selection's core work (hit test, population read), the preview's
// drawing, and one "Place Enemies" on the demo image. The press in the
// window, painting included, is in window/WindowBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchApp.hpp"
#include "BenchImage.hpp"
#include "core/image/RomImage.hpp"
#include "mapper/AreaMapArt.hpp"
#include "core/mapper/Population.hpp"
#include "mapper/PreviewGrid.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomList.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace {

using namespace kelt;

// A press in Norfair where three rooms overlap the point.
constexpr float kX = 3300, kY = 1500;

// The room's header, its states, its list's sharers and the rows, in one opening.
void BM_SelectRoomCore(benchmark::State& state) {
    const std::string& path = bench::DemoImagePath();
    const RoomIdTable ids;
    IoCounts counts;
    for (auto _ : state) {
        const auto room = FindRoomAt(Norfair, kX, kY);
        RomImage image(path);
        const RoomListRead list = ReadRoomList(image, ids, Norfair, *room);
        image.Close();
        counts = image.Counts();
        benchmark::DoNotOptimize(EnemyBoxes(list.view));
    }
    state.counters["preads"] = counts.reads;
}
BENCHMARK(BM_SelectRoomCore);

void BM_PaintRoomPreview(benchmark::State& state) {
    kelt::bench::EnsureApplication();
    const QImage map = DrawAreaMap(Norfair);
    PreviewGrid preview(nullptr);
    const RoomShape& r = RoomShapeTable(Norfair)[11];  // the widest room
    for (auto _ : state) {
        const PreviewSize size = RoomPreviewSize(Norfair, 11, 2.1f);
        preview.PaintPicture(map, QRectF(r.left, r.top, r.width, r.height), size.width, size.height);
        for (int k = 0; k < 20; ++k) preview.DrawOutline(16 * k, 16 * k, 20);
    }
}
BENCHMARK(BM_PaintRoomPreview);

void BM_PlaceEnemies(benchmark::State& state) {
    const std::string& path = bench::DemoImagePath();
    const std::int32_t p = RoomShapeTable(Norfair)[11].populationOffset;
    const PopulationRows rows = WithImage(path, [p](RomImage& i) { return ReadPopulation(i, p); }).rows;
    IoCounts counts;
    for (auto _ : state) {
        RomImage image(path);
        WritePopulation(image, p, rows);
        image.Close();
        counts = image.Counts();
    }
    state.counters["pwrites"] = counts.writes;
    state.counters["preads"] = counts.reads;
}
BENCHMARK(BM_PlaceEnemies);

}  // namespace
