// An image replaced whole (an action that changes its size): all its old
// bytes or all its new ones at every failure, its restore point first, and
// refused over another program's change or an unfinished action's journal.
#include <gtest/gtest.h>

#include <filesystem>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"
#include "core/image/WholeFile.hpp"

namespace kelt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Flips byte 3 and appends 8192 bytes, so the new image differs both inside the old length and in
// size: 4096 bytes become 12288.
Bytes Grown(const Bytes& before) {
    Bytes after = before;
    after[3] ^= 0xFF;
    const Bytes more = CountingBytes(8192);
    after.insert(after.end(), more.begin(), more.end());
    return after;
}

TEST(ReplaceImage, GrowsTheFileAfterItsRestorePoint) {
    const Bytes before = CountingBytes(4096);
    TempFile file(before);
    file.Image().KeepRestorePoints();
    // Taken before the replace, so the check below proves that the program's own write and rename
    // were not counted as another program's change.
    const std::uint64_t changes = OutsideChangesNow(file.Image());
    ReplaceImage(file.Image(), before, Grown(before));
    EXPECT_EQ(file.Bytes(), Grown(before));
    const auto points = RestorePointsOf(SystemFiles(), file.Path());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(ReadFileBytes(points[0]), before);
    // The program's own change, not another program's.
    EXPECT_EQ(OutsideChangesNow(file.Image()), changes);
    // The replacement's temporary file must be gone once the call returns.
    EXPECT_FALSE(TemporaryFileBeside(file.Path()));
}

TEST(ReplaceImage, EveryFailedCallLeavesTheOldOrTheNewFileWhole) {
    const Bytes before = CountingBytes(4096);
    const Bytes after = Grown(before);
    std::size_t count = 0;
    {
        TempFile file(before);
        FaultyFiles counting;
        ImageFile image(file.Path(), counting);
        ReplaceImage(image, before, after);
        // A fault-free run through the recording FaultyFiles gives the number of file calls one
        // replace makes; each index below that is then failed once with each fault kind.
        count = counting.calls.size();
    }
    for (const auto fault : {FaultyFiles::Fault::Eio, FaultyFiles::Fault::Enospc, FaultyFiles::Fault::ShortThenEio}) {
        for (std::size_t i = 0; i < count; ++i) {
            TempFile file(before);
            FaultyFiles faulty;
            faulty.Arm(i, fault);
            ImageFile image(file.Path(), faulty);
            bool failed = false;
            try {
                ReplaceImage(image, before, after);
            } catch (const ImageError&) {
                failed = true;
            }
            const Bytes now = file.Bytes();
            // Only calls before the failed one count, with min guarding a run that stopped early,
            // so this is true just when the rename had already been made before the fault.
            const bool renamed =
                std::any_of(faulty.calls.begin(), faulty.calls.begin() + std::min(i, faulty.calls.size()),
                            [](const FaultyFiles::Call& c) { return c.op == FaultyFiles::Op::Rename; });
            // Whatever the fault and wherever it lands, never a mix of old and new bytes.
            EXPECT_TRUE(now == before || now == after) << "call " << i;
            // Up to the rename nothing has changed; a failure is reported.
            if (!renamed) EXPECT_TRUE(failed ? now == before : now == after) << "call " << i;
            EXPECT_FALSE(TemporaryFileBeside(file.Path())) << "call " << i;
        }
    }
}

TEST(ReplaceImage, RefusesOverAnotherProgramsChangeOrAJournal) {
    const Bytes before = CountingBytes(4096);
    TempFile file(before);
    Bytes changed = before;
    changed[100] ^= 1;
    // Byte 100 is changed behind the program's back, so the file no longer matches the before
    // bytes the replace is told to expect.
    file.Write(changed);
    EXPECT_THROW(ReplaceImage(file.Image(), before, Grown(before)), ImageError);
    EXPECT_EQ(file.Bytes(), changed);

    file.Write(before);
    // Even this three-byte journal file beside the image stops the replace, and the image stays as
    // it was.
    WriteFileBytes(JournalPathOf(file.Path()), {1, 2, 3});
    EXPECT_THROW(ReplaceImage(file.Image(), before, Grown(before)), ImageError);
    EXPECT_EQ(file.Bytes(), before);
}

}  // namespace
}  // namespace kelt::test
