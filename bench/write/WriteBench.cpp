// What the all-or-nothing write costs each writing action: every action runs
// through the core calls its window makes, journal and syncs included, and
// is paired with the floor that no durable journalled write can go below,
// measured in the same folder and the same run: write an 8-byte journal
// file, fsync it, fsync its folder, write 8 bytes into the image, fdatasync
// the image, unlink the journal, fsync the folder. The image keeps its
// history of steps, as a chosen image does: each action appends its step,
// and undo and redo (in turn) are timed as actions of their own.
// Pairs alternate which of the two runs first; the ratio of each pair is
// taken, and the median of those ratios reported.
//   kelt_write_bench [PAIRS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../BenchImage.hpp"
#include "../MemoryBoxes.hpp"
#include "../Series.hpp"
#include "../TimedFiles.hpp"
#include "core/image/History.hpp"
#include "core/image/RomImage.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/DoorListText.hpp"
#include "core/mapper/DoorTable.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "core/species/EditorCycle.hpp"

namespace {

using namespace kelt;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("floor: ") + what + " failed");
}

// The floor, with plain system calls. The 8 bytes written into the image
// are the ones already there, so the image stays the demo image.
class Floor {
public:
    explicit Floor(const std::string& image) : image_(image), journal_(image + "-floor") {
        const int fd = ::open(image_.c_str(), O_RDONLY | O_CLOEXEC);
        Check(fd >= 0 && ::pread(fd, bytes_, 8, kOffset) == 8, "reading the image");
        ::close(fd);
    }
    void Run() const {
        const int j = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        Check(j >= 0, "creating the journal");
        Check(::write(j, bytes_, 8) == 8, "writing the journal");
        Check(::fsync(j) == 0, "fsync of the journal");
        ::close(j);
        SyncFolder();
        const int fd = ::open(image_.c_str(), O_RDWR | O_CLOEXEC);
        Check(fd >= 0, "opening the image");
        Check(::pwrite(fd, bytes_, 8, kOffset) == 8, "writing the image");
        Check(::fdatasync(fd) == 0, "fdatasync of the image");
        ::close(fd);
        Check(::unlink(journal_.c_str()) == 0, "unlinking the journal");
        SyncFolder();
    }

private:
    // The journal's name, made and removed, durable before the next step.
    void SyncFolder() const {
        const int d = ::open(FolderOf(image_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Check(d >= 0 && ::fsync(d) == 0, "fsync of the folder");
        ::close(d);
    }

    static constexpr off_t kOffset = 0x10000;
    std::string image_, journal_;
    unsigned char bytes_[8] = {};
};

struct WritingAction {
    const char* name;
    std::function<void()> run;
};

int Run(int pairs) {
    const bench::TempDemo demo;
    bench::TimedFiles files;
    ImageFile image(demo.Path(), files);
    image.KeepHistory();
    const Floor floor(demo.Path());

    // What the windows hold before each action, prepared once.
    std::array<std::int32_t, kSpeciesCount> offsets = SpeciesOffsetTable();
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    EditorSession session{image, offsets, values, current, shown};
    bench::MemoryBoxes boxes;
    SelectSpecies(session, boxes, 0);
    int species = 0;
    const SuitSelection suit = SelectSuitColour(SuitSelection{}, "Samus", 1);
    const std::string intro =
        RemoveLineBreaks(IntroUpperCase(IntroTextOfRegion(ReadIntroRegion(image, kIntroTextOffset))));
    const std::int32_t population = RoomShapeTable(Norfair)[11].populationOffset;
    const PopulationRows rows = WithImage(image, [&](RomImage& i) { return ReadPopulation(i, population); }).rows;
    const DoorEntry door = WithImage(image, [](RomImage& i) { return ReadDoorList(i); }).front();
    const std::string doorShown = DoorLineText(door.bytes);  // the double-clicked line, as its list showed it

    // Every run changes bytes (a value and its neighbour in turn): a write
    // of what the file already holds is no write at all, and would not be
    // timed as one.
    int turn = 0;
    const auto next = [&turn] { return ++turn & 1; };
    const auto typeHitPoints = [&](int odd) { boxes.SetBoxText({BoxKind::Prop, 0}, odd ? "101" : "100"); };
    std::string introOther = intro;
    introOther[0] = introOther[0] == 'A' ? 'B' : 'A';
    PopulationRows rowsOther = rows;
    rowsOther[0].x = rows[0].x == 0x0100 ? 0x0101 : 0x0100;

    const std::vector<WritingAction> actions = {
        {"species click (write back, read all)",
         [&] {
             // The species written is the one shown: each comes round once
             // in 74 clicks, with the other value than last time.
             static int clicks = 0;
             typeHitPoints((clicks++ / kSpeciesCount) & 1);
             SelectSpecies(session, boxes, species = (species + 1) % kSpeciesCount);
         }},
        {"\"Set Properties\"",
         [&] {
             typeHitPoints(next());
             SetProperties(session, boxes);
         }},
        {"\"Set Color\"", [&] { WriteSuitColour(image, suit, next() ? 0x7FFF : 0x0000); }},
        {"\"Save Text\" (780 records)",
         [&] { (void)WriteIntroText(image, kIntroTextOffset, next() ? introOther : intro); }},
        {"\"Place Enemies\"",
         [&] { WithImage(image, [&](RomImage& i) { WritePopulation(i, population, next() ? rowsOther : rows); }); }},
        {"\"Place Door\" (write and rescan)",
         [&] {
             DoorFieldTexts fields = SplitDoorLine(doorShown);
             if (next()) fields[3] = fields[3] == "0000" ? "0101" : "0000";
             fields[2] = FigureDoorCap(fields[1], fields[2], fields[3]);
             (void)WithImage(image, [&](RomImage& i) {
                 WriteDoorLine(i, door.position, DoorBytesOf(fields));
                 return ReadDoorList(i);
             });
         }},
        // The newest step (the last "Place Door") taken back and done again.
        {"undo / redo of a step, in turn",
         [&] {
             static bool undone = false;
             if (undone)
                 RedoSteps(image);
             else
                 UndoSteps(image);
             undone = !undone;
         }},
    };

    std::printf("%d pairs per action, image and journal in %s\n", pairs, demo.Folder().c_str());
    std::printf("%-38s %10s %10s %8s %8s %10s %10s %6s\n", "writing action", "action us", "floor us", "ratio",
                "ratio90", "syncs us", "rest us", "syncs");
    for (const WritingAction& a : actions) {
        for (int i = 0; i < 5; ++i) {  // warm the page cache and the journal's folder entry
            a.run();
            floor.Run();
        }
        bench::Series action, base, ratio, synced, rest;
        int syncs = 0;
        for (int i = 0; i < pairs; ++i) {
            double f = 0, t = 0;
            const std::int64_t syncBefore = files.syncNs;
            const int countBefore = files.syncs;
            auto timeFloor = [&] {
                const double t0 = bench::NowUs();
                floor.Run();
                f = bench::NowUs() - t0;
            };
            auto timeAction = [&] {
                const double t0 = bench::NowUs();
                a.run();
                t = bench::NowUs() - t0;
            };
            if (i % 2 == 0) {
                timeFloor();
                timeAction();
            } else {
                timeAction();
                timeFloor();
            }
            const double s = static_cast<double>(files.syncNs - syncBefore) / 1000.0;
            syncs = files.syncs - countBefore;
            action.Add(t);
            base.Add(f);
            ratio.Add(t / f);
            synced.Add(s);
            rest.Add(t - s);
        }
        std::printf("%-38s %10.0f %10.0f %8.2f %8.2f %10.0f %10.1f %6d\n", a.name, action.Median(), base.Median(),
                    ratio.Median(), ratio.Quantile(0.9), synced.Median(), rest.Median(), syncs);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 100;
    try {
        return Run(pairs > 0 ? pairs : 100);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelt_write_bench: %s\n", e.what());
        return 1;
    }
}
