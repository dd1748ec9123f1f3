// kelt-cli patch: made between the cartridge bytes and applied in one action,
// on headered and unheadered images alike; every refusal writes nothing.
#include <sstream>

#include "../support/PatchReference.hpp"
#include "CliFixture.hpp"
#include "cli/Commands.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

namespace kelt::cli::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Hacked writes 40 here and 0 into the next byte, and patch info reports this as hit points 15 →
// 40, so the pair is read low byte first.
constexpr std::size_t kHitPoints = 0x105F03;  // species 2 Porcupine, in a headered file

// The exit code and both output streams of one in-process run, kept so a failed assertion can
// print standard error.
struct CliRun {
    int code;
    std::string out, err;
};

// Runs the command through RunCli with string streams in place of the console, so nothing reaches
// the real terminal.
CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

// A hack of the demo: a value, a filled run and a moved block, in the
// headered file's offsets.
Bytes Hacked(Bytes b) {
    // Three kinds of change, so each format has to encode them all: a two-byte edit, a run of
    // 0x800 zero bytes at 0x2F0000, and a copy of 1024 bytes from 0x140000 to 0x2E0000. The
    // offsets assume a file with its 512-byte copier header.
    b[kHitPoints] = 40;
    b[kHitPoints + 1] = 0;
    std::fill_n(b.begin() + 0x2F0000, 0x800, 0x00);
    std::copy_n(b.begin() + 0x140000, 1024, b.begin() + 0x2E0000);
    return b;
}

// Drops the 512-byte copier header; the input must be at least that long.
Bytes Unheadered(Bytes b) {
    b.erase(b.begin(), b.begin() + 512);
    return b;
}

// One row of the make-then-apply suite. The extension alone picks the format; the "BPS" row shows
// that upper case works too. The two flags say whether each image carries a copier header.
struct MakeCase {
    const char* name;
    const char* extension;
    bool originalHeadered, targetHeadered;
};

class PatchMakeApply : public testing::TestWithParam<MakeCase> {};

// The demo as a headered file, whichever kind the folder holds.
Bytes Headered(const DemoFolder& demo, bool headered) {
    Bytes b = demo.Bytes();
    // A zero-filled header is enough: only the bytes after it feed Hacked and the expected result.
    if (!headered) b.insert(b.begin(), 512, 0);
    return b;
}

TEST_P(PatchMakeApply, GivesTheModifiedImageWithARestorePoint) {
    const MakeCase& c = GetParam();
    // The DemoFolder flag means unheadered, so each flag is negated.
    DemoFolder original(!c.originalHeadered), target(!c.targetHeadered);
    // Taken before any command runs; the restore point must equal it byte for byte, header
    // included.
    const Bytes before = target.Bytes();
    const Bytes hacked = Hacked(Headered(original, c.originalHeadered));
    // The modified file uses the original's own layout, so make compares like with like.
    kelt::test::TempFile modified(c.originalHeadered ? hacked : Unheadered(hacked), "HACK.SMC");
    // The patch goes in the original's folder, so the target's folder gains nothing but what apply
    // itself writes.
    const std::string patch = original.In(std::string("hack.") + c.extension);
    const CliRun made = Cli({"patch", "make", original.Image(), modified.Path(), "-o", patch});
    ASSERT_EQ(made.code, 0) << made.err;

    const CliRun applied = Cli({"patch", "apply", target.Image(), patch});
    ASSERT_EQ(applied.code, 0) << applied.err;
    // rfind at position 0 is a starts-with check.
    EXPECT_EQ(applied.out.rfind("applied \"", 0), 0u) << applied.out;
    // The modified cartridge behind the target's own copier header, if any.
    Bytes expected = Unheadered(hacked);
    if (c.targetHeadered) expected.insert(expected.begin(), before.begin(), before.begin() + 512);
    EXPECT_EQ(target.Bytes(), expected);
    // Exactly one restore point for one apply, holding the whole file as it was.
    const auto points = RestorePointsOf(SystemFiles(), target.Image());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(kelt::test::ReadFileBytes(points[0]), before);
    // A finished apply leaves no journal next to the image.
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(target.Image())));
}

// Both formats on matching layouts, plus each cross-layout direction; the lambda turns a row's
// name into the test name.
INSTANTIATE_TEST_SUITE_P(Kinds, PatchMakeApply,
                         testing::Values(MakeCase{"IpsHeadered", "ips", true, true},
                                         MakeCase{"BpsHeadered", "bps", true, true},
                                         MakeCase{"IpsUnheadered", "ips", false, false},
                                         MakeCase{"BpsUnheadered", "BPS", false, false},
                                         MakeCase{"BpsFromHeaderedOntoUnheadered", "bps", true, false},
                                         MakeCase{"IpsFromUnheaderedOntoHeadered", "ips", false, true}),
                         [](const testing::TestParamInfo<MakeCase>& i) { return i.param.name; });

TEST(PatchApply, DryRunChecksAndWritesNothing) {
    DemoFolder demo;
    kelt::test::TempFile modified(Hacked(demo.Bytes()), "HACK.SMC");
    ASSERT_EQ(Cli({"patch", "make", demo.Image(), modified.Path(), "-o", demo.In("h.bps")}).code, 0);
    // Taken after make, so the listing already holds h.bps; any restore point or journal written
    // by the dry run would show up as a difference.
    const auto files = demo.Files();
    const CliRun r = Cli({"patch", "apply", demo.Image(), demo.In("h.bps"), "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("dry run: the patch applies and would change ", 0), 0u) << r.out;
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);
}

TEST(PatchApply, AnImageThatHoldsTheResultAlreadyIsLeftAlone) {
    DemoFolder demo;
    kelt::test::TempFile modified(Hacked(demo.Bytes()), "HACK.SMC");
    ASSERT_EQ(Cli({"patch", "make", demo.Image(), modified.Path(), "-o", demo.In("h.ips")}).code, 0);
    ASSERT_EQ(Cli({"patch", "apply", demo.Image(), demo.In("h.ips")}).code, 0);
    const auto files = demo.Files();
    // Kept after the first apply; an unchanged time afterwards shows the second apply did not
    // rewrite the file.
    const auto written = std::filesystem::last_write_time(demo.Image());
    // IPS has no source check: applied again, it finds its bytes in place.
    const CliRun again = Cli({"patch", "apply", demo.Image(), demo.In("h.ips")});
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.out.find("already holds what the patch makes: nothing was written"), std::string::npos)
        << again.out;
    EXPECT_EQ(std::filesystem::last_write_time(demo.Image()), written);
    EXPECT_EQ(demo.Files(), files);
}

// Every refusal of a patch, through the command: exit 1, the reason on
// standard error, the image and its folder as they were.
TEST(PatchApply, RefusedPatchesLeaveTheImageAlone) {
    DemoFolder demo;
    // Both sides are cartridge bytes without the header, which is what the reference MakeBps and
    // MakeIps expect here.
    const Bytes source = Unheadered(demo.Bytes());
    const Bytes target = Unheadered(Hacked(demo.Bytes()));
    const Bytes bps = MakeBps(source, target);
    const Bytes ips = MakeIps(source, target);
    Bytes otherSource = source;
    // One flipped bit makes a patch made from otherSource carry a different source CRC-32 from
    // this image's.
    otherSource[0x1000] ^= 1;
    Bytes flipped = bps;
    // A bit changed in the middle of the BPS, which the command must report as damaged.
    flipped[bps.size() / 2] ^= 0x10;
    // An IPS with no records whose three bytes after "EOF" give a size to cut the file to,
    // 0x100000 = 1 MiB by the case name.
    Bytes shrinking = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0x10, 0x00, 0x00};
    struct Case {
        const char* name;
        Bytes patch;
        std::string reason;
    };
    // Each row is a patch and a piece of its expected message. The hand-made IPS record starts at
    // offset 1 and claims 9 bytes, but only 5 remain (1, 2 and "EOF"), so it runs past the patch.
    const Case cases[] = {
        {"BPS cut short", Bytes(bps.begin(), bps.end() - 5), "the patch is cut short"},
        {"BPS cut in its actions", Bytes(bps.begin(), bps.begin() + 20), "at patch offset"},
        {"BPS with a flipped bit", flipped, "damaged"},
        {"BPS for another image", MakeBps(otherSource, target),
         "this patch is for another image: source CRC-32 " + CrcText(PatchCrc32(otherSource)) + ", this image " +
             CrcText(PatchCrc32(source))},
        {"IPS without EOF", Bytes(ips.begin(), ips.end() - 3), "no \"EOF\" marker"},
        {"IPS record past its end", Bytes{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 9, 1, 2, 'E', 'O', 'F'},
         "runs past the end of the patch"},
        {"IPS cutting the image to 1 MiB", shrinking, "not an image KELT opens"},
        {"not a patch", Bytes{'h', 'e', 'l', 'l', 'o'}, "not an IPS or BPS patch"},
    };
    const Bytes before = demo.Bytes();
    const auto files = demo.Files();
    for (const Case& c : cases) {
        // Each case overwrites the same file, so one removal afterwards cleans up all of them.
        kelt::test::WriteFileBytes(demo.In("broken.bin"), c.patch);
        const CliRun r = Cli({"patch", "apply", demo.Image(), demo.In("broken.bin")});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
        // Besides its own reason, every refusal must also say that nothing was written.
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(demo.Bytes(), before) << c.name;
    }
    // This file is the test's own, removed before the folder is compared with its first listing.
    std::filesystem::remove(demo.In("broken.bin"));
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);
}

// An expanded hack: the image grows to 4 MiB through the same action, with
// its restore point, and nothing but the image and that point is left.
TEST(PatchApply, AnExpandingPatchGrowsTheImage) {
    // The same growth is checked on a headered and an unheadered image.
    for (const bool headered : {true, false}) {
        DemoFolder demo(!headered);
        const Bytes before = demo.Bytes();
        Bytes expanded = before;
        // 1 MiB of counting bytes is appended, taking the cartridge to the 4 MiB the test names.
        const Bytes more = kelt::test::CountingBytes(1 << 20);
        expanded.insert(expanded.end(), more.begin(), more.end());
        kelt::test::TempFile modified(expanded, "BIG.SMC");
        for (const char* format : {"ips", "bps"}) {
            // Resets the image, because the previous format's apply already grew it.
            kelt::test::WriteFileBytes(demo.Image(), before);
            // The patch lives in the modified file's folder so the listing below sees only the
            // image and its backups.
            const std::string patch = modified.Dir() + "/grow." + format;
            ASSERT_EQ(Cli({"patch", "make", demo.Image(), modified.Path(), "-o", patch}).code, 0);
            const CliRun r = Cli({"patch", "apply", demo.Image(), patch});
            ASSERT_EQ(r.code, 0) << r.err;
            // The reported size is the whole file's, header included when there is one.
            EXPECT_NE(r.out.find("to " + std::to_string(expanded.size()) + " bytes"), std::string::npos) << r.out;
            EXPECT_EQ(demo.Bytes(), expanded) << format;
            const auto points = RestorePointsOf(SystemFiles(), demo.Image());
            // After the second format there can be more than one point; each was taken from the
            // reset image, so checking the first is enough.
            ASSERT_FALSE(points.empty());
            EXPECT_EQ(kelt::test::ReadFileBytes(points.front()), before);
            for (const std::string& f : demo.Files())
                EXPECT_TRUE(f == "DEMO.SMC" || f.rfind("kelt-backups", 0) == 0) << f;
        }
    }
}

TEST(PatchMake, KeepHeaderCoversTheWholeFile) {
    DemoFolder demo, target;
    Bytes modified = Hacked(demo.Bytes());
    // A change inside the header, which a cartridge-only patch could not carry.
    modified[10] = 0x77;  // in the copier header
    kelt::test::TempFile hack(modified, "HACK.SMC");
    const std::string patch = demo.In("whole.bps");
    ASSERT_EQ(Cli({"patch", "make", demo.Image(), hack.Path(), "-o", patch, "--keep-header"}).code, 0);
    // The BPS source size equals the full headered file, proving the header was taken into the
    // patch.
    EXPECT_EQ(ReadBps(kelt::test::ReadFileBytes(patch)).sourceSize, static_cast<std::int64_t>(demo.Bytes().size()));
    const CliRun r = Cli({"patch", "apply", target.Image(), patch});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("copier header included"), std::string::npos) << r.out;
    // A second, untouched demo ends up equal to the modified file, header byte included.
    EXPECT_EQ(target.Bytes(), modified);
}

TEST(PatchMake, RefusesToWriteOntoAnImageOrGuessAFormat) {
    DemoFolder demo;
    kelt::test::TempFile hack(Hacked(demo.Bytes()), "HACK.SMC");
    const Bytes before = demo.Bytes();
    // Exit 2, not 1: an output path that is the image itself is refused before any patch is made.
    EXPECT_EQ(Cli({"patch", "make", demo.Image(), hack.Path(), "-o", demo.Image()}).code, 2);
    // Exit 2 because a .txt name gives no format to go by; --format below settles it.
    EXPECT_EQ(Cli({"patch", "make", demo.Image(), hack.Path(), "-o", demo.In("h.txt")}).code, 2);
    EXPECT_EQ(Cli({"patch", "make", demo.Image(), hack.Path(), "-o", demo.In("h.txt"), "--format", "ips"}).code, 0);
    // The file is read back as IPS and applied to the cartridge bytes, which must yield the hacked
    // cartridge.
    EXPECT_EQ(ApplyIps(ReadIps(kelt::test::ReadFileBytes(demo.In("h.txt"))), Unheadered(before)),
              Unheadered(Hacked(before)));
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_TRUE(demo.Untouched());
}

TEST(PatchInfo, SaysWhatThePatchChangesInTheGamesTerms) {
    DemoFolder demo, other;
    kelt::test::TempFile hack(Hacked(demo.Bytes()), "HACK.SMC");
    ASSERT_EQ(Cli({"patch", "make", demo.Image(), hack.Path(), "-o", demo.In("h.bps")}).code, 0);
    const CliRun plain = Cli({"patch", "info", demo.In("h.bps")});
    EXPECT_EQ(plain.code, 0);
    // The source size is the cartridge without its 512-byte header, since make was run without
    // --keep-header.
    EXPECT_NE(plain.out.find("format: BPS\nsource: 3145728 bytes, CRC-32 "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\nactions: "), std::string::npos) << plain.out;

    const CliRun r = Cli({"patch", "info", demo.In("h.bps"), "--image", demo.Image()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("applies to \"" + demo.Image() + "\": yes\nspecies 2 Porcupine: hit points 15 \u2192 40\n"),
              std::string::npos)
        << r.out;
    // The filled run and the moved block match no field KELT edits, so they are reported only as
    // other bytes.
    EXPECT_NE(r.out.find("bytes differ outside what KELT edits"), std::string::npos) << r.out;
    EXPECT_TRUE(demo.Untouched());

    // Applied already: the source no longer matches.
    ASSERT_EQ(Cli({"patch", "apply", other.Image(), demo.In("h.bps")}).code, 0);
    const CliRun again = Cli({"patch", "info", demo.In("h.bps"), "--image", other.Image()});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.out.find("no: this patch is for another image: source CRC-32"), std::string::npos) << again.out;
}

}  // namespace
}  // namespace kelt::cli::test
