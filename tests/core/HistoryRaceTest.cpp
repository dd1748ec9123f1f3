// An undo reads the history, then takes the image's exclusive lock to
// write. Another KELT cannot record in between (it would need the lock this
// one holds shared), but a program that ignores the lock can: a record that
// lands in that gap stops the undo, with nothing written to image or history.
#include <gtest/gtest.h>

#include <filesystem>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/History.hpp"
#include "core/image/HistoryFile.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

using test::FaultyFiles;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;

std::string gImage;  // the pause's callback takes no captures

// A step recorded behind the lock's back: its record appended as KELT would.
void RecordBehindTheLock() {
    const std::string path = HistoryPathOf(gImage);
    Bytes history = test::ReadFileBytes(path);
    const HistoryScan scan = ScanHistory(history);
    Step step;
    step.number = scan.end.highest + 1;
    step.time = 1700000000;
    step.name = "from elsewhere";
    step.spans.push_back({0x3000, {0x00}, {0x01}});
    const Bytes record = EncodeStepRecord(step, step.number, scan.end.records + 1);
    history.insert(history.end(), record.begin(), record.end());
    test::WriteFileBytes(path, history);
}

TEST(HistoryRace, AStepRecordedBetweenTheReadAndTheWriteStopsTheUndo) {
    TempFile f(test::CountingBytes(20000));
    gImage = f.Path();
    {
        ImageFile file(f.Path());
        file.KeepHistory();
        WithImage(file, [](RomImage& img) {
            img.NameStep("mine");
            img.WriteByte(0x1000, 0xAB);
        });
    }
    // Where the undo takes the exclusive lock: the second lock call on the
    // image, found in a run that is then put back.
    std::size_t lockAt = 0;
    {
        const Bytes image = f.Bytes(), history = test::ReadFileBytes(HistoryPathOf(f.Path()));
        FaultyFiles counting;
        ImageFile file(f.Path(), counting);
        file.KeepHistory();
        UndoSteps(file);
        int locks = 0;
        for (std::size_t i = 0; i < counting.calls.size() && lockAt == 0; ++i)
            if (counting.calls[i].op == FaultyFiles::Op::Lock && counting.calls[i].name == NameOf(f.Path()) &&
                ++locks == 2)
                lockAt = i;
        ASSERT_NE(lockAt, 0u);
        f.Write(image);
        test::WriteFileBytes(HistoryPathOf(f.Path()), history);
    }
    const Bytes image = f.Bytes();
    FaultyFiles faulty;
    faulty.Arm(lockAt, FaultyFiles::Fault::Pause);
    faulty.onPause = RecordBehindTheLock;
    ImageFile file(f.Path(), faulty);
    file.KeepHistory();
    try {
        UndoSteps(file);
        ADD_FAILURE() << "undone over a step recorded meanwhile";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("changed during the action"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("nothing was written"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f.Bytes(), image);
    // The history holds both steps, both done: no undo was recorded.
    const History h = ReadHistory(SystemFiles(), f.Path());
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[1].name, "from elsewhere");
    EXPECT_EQ(h.position, 2u);
}

}  // namespace
}  // namespace kelt
