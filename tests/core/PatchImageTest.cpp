// A patch applied to an image file: with every file call of the action
// failed in turn, the image is byte for byte as before or as the patch
// makes it, never anything between, and a failure is never reported as
// success.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/Journal.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"
#include "core/patch/PatchImage.hpp"

namespace kelt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
    const char* name;
    Bytes source;  // the cartridge bytes before the patch
    Bytes target;  // and after it
};

Bytes Source() { return CountingBytes(static_cast<std::size_t>(kSmallestRom)); }

std::vector<Case> Cases() {
    Bytes changed = Source();
    changed[0x1234] ^= 0xFF;
    std::fill_n(changed.begin() + 0x200000, 300, 0x00);
    Bytes grown = Source();
    grown.resize(grown.size() + (1 << 20), 0x5A);
    // An expanded image patched back to the game's size.
    Bytes expanded = CountingBytes(static_cast<std::size_t>(kSmallestRom + (1 << 20)));
    expanded[0x300000 - 1] ^= 0xFF;
    Bytes shrunk = Source();
    shrunk[0x10] = 0x77;
    return {{"SameSize", Source(), changed}, {"Grown", Source(), grown}, {"Shrunk", expanded, shrunk}};
}

class PatchImageFaults : public testing::TestWithParam<Case> {};

TEST_P(PatchImageFaults, EveryFailedCallLeavesTheImageBeforeOrAfter) {
    const Bytes& before = GetParam().source;
    const Bytes& after = GetParam().target;
    const Bytes patch = MakeBps(before, after);
    std::size_t count = 0;
    {
        TempFile file(before);
        FaultyFiles counting;
        ImageFile image(file.Path(), counting);
        image.SetHeaderSize(0);
        image.KeepRestorePoints();
        ASSERT_TRUE(ApplyPatch(image, patch, false).written);
        ASSERT_EQ(file.Bytes(), after);
        count = counting.calls.size();
    }
    for (const auto fault : {FaultyFiles::Fault::Eio, FaultyFiles::Fault::ShortThenEio}) {
        for (std::size_t i = 0; i < count; ++i) {
            TempFile file(before);
            FaultyFiles faulty;
            faulty.Arm(i, fault);
            ImageFile image(file.Path(), faulty);
            image.SetHeaderSize(0);
            image.KeepRestorePoints();
            bool failed = false;
            try {
                ApplyPatch(image, patch, false);
            } catch (const ImageError&) {
                failed = true;
            }
            const Bytes now = file.Bytes();
            ASSERT_TRUE(now == before || now == after) << "call " << i;
            // Success is reported only with the patch in place.
            if (!failed) {
                EXPECT_EQ(now, after) << "call " << i;
            }
            // The image is never left behind a journal it cannot recover,
            // nor a half-written temporary file.
            if (!std::filesystem::exists(JournalPathOf(file.Path()))) {
                EXPECT_FALSE(TemporaryFileBeside(file.Path())) << "call " << i;
            } else {
                EXPECT_EQ(now, before) << "call " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Patches, PatchImageFaults, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(PatchImage, ADryRunOrARefusalWritesNothing) {
    const Bytes before = Source();
    Bytes other = before;
    other[7] ^= 1;
    Bytes target = before;
    target[100] = 1;
    TempFile file(before);
    file.Image().SetHeaderSize(0);
    const AppliedPatch dry = ApplyPatch(file.Image(), MakeBps(before, target), true);
    EXPECT_FALSE(dry.written);
    EXPECT_EQ(dry.change.bytes, 1);
    EXPECT_THROW(ApplyPatch(file.Image(), MakeBps(other, target), false), PatchError);
    // Cut to 1 MiB: not an image KELT opens.
    EXPECT_THROW(ApplyPatch(file.Image(), MakeIps(before, Bytes(before.begin(), before.begin() + (1 << 20))), false),
                 PatchError);
    EXPECT_EQ(file.Bytes(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.Dir()), {}), 1);  // no journal, no restore point
}

}  // namespace
}  // namespace kelt::test
