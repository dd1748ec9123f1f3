// Actions that give the image another size: the bytes they leave, the step
// they record and its undo, redo and revert, byte for byte and size included,
// and the refusals that write nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/History.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

using test::FaultyFiles;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kSmall = 10000;

// One call an action makes on the image, in the program's offsets.
struct Call {
    enum { Write, Resize } what;
    std::int64_t at;  // where to write, or the new size
    Bytes bytes;
};

struct ResizeCase {
    const char* name;
    std::int64_t fileSize;
    int headerSize;  // -1: not chosen, the file taken as it is
    std::vector<Call> calls;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

Call W(std::int64_t at, Bytes bytes) { return {Call::Write, at, std::move(bytes)}; }
Call R(std::int64_t size) { return {Call::Resize, size, {}}; }

// What the file must hold after the calls: a new size cuts the bytes past
// it (queued ones too) or adds zeros.
Bytes Expected(Bytes file, std::int64_t shift, const std::vector<Call>& calls) {
    for (const Call& c : calls) {
        if (c.what == Call::Resize) {
            file.resize(static_cast<std::size_t>(c.at - shift), 0);
            continue;
        }
        const auto at = static_cast<std::size_t>(c.at - shift);
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return file;
}

ImageFile Chosen(const std::string& path, int headerSize, FileSystem& fs = SystemFiles()) {
    ImageFile file(path, fs);
    if (headerSize >= 0) file.SetHeaderSize(headerSize);
    file.KeepHistory();
    file.KeepRestorePoints();
    return file;
}

void Apply(RomImage& img, const std::vector<Call>& calls) {
    for (const Call& c : calls) {
        if (c.what == Call::Resize)
            img.Resize(c.at);
        else
            img.WriteRecord(c.at, c.bytes);
    }
}

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const ImageError& e) {
        return e.message();
    }
    ADD_FAILURE() << "no refusal";
    return {};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr std::int64_t kRom = kSmallestRom;

const ResizeCase kResizeCases[] = {
    {"GrowWritingOldAndNewParts", kSmall, -1, {W(100, {1, 2, 3}), R(12000), W(9998, {4, 5, 6, 7}), W(11990, {8})}},
    {"GrowWritingNothingPastTheOldEnd", kSmall, -1, {R(14096), W(5000, {0xAA})}},
    {"GrowOnly", kSmall, -1, {R(10001)}},
    {"ShrinkWritingBelowTheNewEnd", kSmall, -1, {R(6000), W(10, {0x11, 0x22}), W(5999, {0x33})}},
    {"ShrinkDroppingAWritePastTheNewEnd", kSmall, -1, {W(7000, {9, 9, 9}), W(4999, {1, 2}), R(5000)}},
    // Program offsets are 512 past the file's: the tail, the sizes and the
    // writes all shift.
    {"GrowWithoutCopierHeader",
     kRom,
     0,
     {W(kCopierHeaderSize + 0x100, {0x42}), R(kRom + kCopierHeaderSize + 0x8000),
      W(kRom + kCopierHeaderSize + 0x10, {0xC0, 0xDE})}},
    {"ShrinkWithCopierHeader",
     kRom + 0x8000 + kCopierHeaderSize,
     kCopierHeaderSize,
     {W(0x300, {0x55}), R(kRom + kCopierHeaderSize)}},
};

class ResizeAction : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeAction, LeavesTheBytesAndAStepThatUndoRedoAndRevertTakeByteForByte) {
    const ResizeCase& c = GetParam();
    TempFile f(test::CountingBytes(static_cast<std::size_t>(c.fileSize)));
    const Bytes before = f.Bytes();
    ImageFile file = Chosen(f.Path(), c.headerSize);
    const std::int64_t shift = file.Shift();
    const Bytes after = Expected(before, shift, c.calls);

    std::optional<Step> step;
    {
        RomImage img(file);
        img.NameStep("Resized");
        Apply(img, c.calls);
        // The file keeps its size until the action is done; the action reads
        // what it will hold, its new bytes included.
        EXPECT_EQ(img.FileSize(), c.fileSize);
        EXPECT_EQ(img.ReadRecord(shift, static_cast<std::int64_t>(after.size())), after);
        img.Close();
        step = img.RecordedStep();
    }
    ASSERT_EQ(f.Bytes(), after);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
    EXPECT_EQ(OutsideChangesNow(file), 0u) << "the program's own change of size is no change on disk";
    const auto points = RestorePointsOf(SystemFiles(), f.Path());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(points[0]), before);

    // The step as recorded and as the history file gives it back.
    ASSERT_TRUE(step);
    const History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), 1u);
    for (const Step* s : std::initializer_list<const Step*>{&*step, &h.steps[0]}) {
        EXPECT_EQ(s->name, "Resized");
        EXPECT_EQ(s->sizeBefore, static_cast<std::int64_t>(before.size()) + shift);
        EXPECT_EQ(s->sizeAfter, static_cast<std::int64_t>(after.size()) + shift);
        const std::size_t low = std::min(before.size(), after.size());
        const Bytes& longer = after.size() > before.size() ? after : before;
        EXPECT_EQ(s->tail, Bytes(longer.begin() + static_cast<std::ptrdiff_t>(low), longer.end()));
        for (const JournalSpan& span : s->spans)
            EXPECT_LE(span.offset + static_cast<std::int64_t>(span.before.size()),
                      static_cast<std::int64_t>(low) + shift);
    }

    ASSERT_EQ(UndoSteps(file).size(), 1u);
    EXPECT_EQ(f.Bytes(), before);
    RedoSteps(file);
    EXPECT_EQ(f.Bytes(), after);
    const Step revert = RevertStep(file, h.steps[0].number);
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_EQ(revert.name, "Revert of Resized");
    EXPECT_EQ(revert.sizeBefore, step->sizeAfter);
    EXPECT_EQ(revert.sizeAfter, step->sizeBefore);
    // The revert is a step of its own, taken back in turn.
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), after);
    EXPECT_EQ(OutsideChangesNow(file), 0u);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResizeAction, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing at all beside the image: no journal, no restore point, no history.
void ExpectNothingWritten(const TempFile& f, const Bytes& image) {
    EXPECT_EQ(f.Bytes(), image);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
    EXPECT_FALSE(std::filesystem::exists(HistoryPathOf(f.Path())));
    EXPECT_TRUE(RestorePointsOf(SystemFiles(), f.Path()).empty());
}

// A size of the other kind than the image was chosen as, or of no kind,
// would leave every offset 512 places off at the next action.
TEST(Resize, ASizeOfAnotherKindThanTheChosenOneIsRefused) {
    struct Kind {
        std::int64_t fileSize;
        int headerSize;
        std::int64_t newFileSize;
    };
    const Kind kinds[] = {
        {kRom, 0, kRom + 0x8000 + kCopierHeaderSize},
        {kRom, 0, kRom + 100},
        {kRom + kCopierHeaderSize, kCopierHeaderSize, kRom + 0x8000},
        {kRom + kCopierHeaderSize, kCopierHeaderSize, kLargestRom + 0x8000 + kCopierHeaderSize},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.newFileSize);
        TempFile f(test::CountingBytes(static_cast<std::size_t>(k.fileSize)));
        const Bytes image = f.Bytes();
        ImageFile file = Chosen(f.Path(), k.headerSize);
        const std::string message = Message([&] {
            WithImage(file, [&](RomImage& img) {
                img.WriteByte(0x1000, 0x99);
                img.Resize(k.newFileSize + file.Shift());
            });
        });
        EXPECT_TRUE(Has(message, "not an image of the kind")) << message;
        ExpectNothingWritten(f, image);
    }
}

// Another program changes the file's size after the action has read it: the
// new size would be of a file the action never saw. Once within the action,
// once just before its exclusive lock (the second check, under the lock).
TEST(Resize, AnotherProgramsChangeOfSizeDuringTheActionIsRefused) {
    static std::string path;
    static Bytes other;
    for (const bool atLock : {false, true}) {
        for (const std::int64_t otherSize : {kSmall + 7, kSmall - 7}) {
            SCOPED_TRACE(::testing::Message() << (atLock ? "at the lock" : "in the action") << ", " << otherSize);
            TempFile f(test::CountingBytes(static_cast<std::size_t>(kSmall)));
            path = f.Path();
            other = test::CountingBytes(static_cast<std::size_t>(otherSize));
            other[0] = 0xEE;
            FaultyFiles files;
            if (atLock) {
                // The calls up to the exclusive lock: open, lock, stat, stat.
                std::vector<FaultyFiles::Call> clean;
                {
                    TempFile g(test::CountingBytes(static_cast<std::size_t>(kSmall)));
                    FaultyFiles count;
                    ImageFile probe = Chosen(g.Path(), -1, count);
                    WithImage(probe, [](RomImage& img) { img.Resize(12000); });
                    clean = count.calls;
                }
                std::size_t locks = 0, at = 0;
                for (std::size_t i = 0; i < clean.size(); ++i)
                    if (clean[i].op == FaultyFiles::Op::Lock && ++locks == 2) at = i;
                ASSERT_GT(at, 0u);
                files.onPause = [] { test::WriteFileBytes(path, other); };
                files.Arm(at, FaultyFiles::Fault::Pause);
            }
            ImageFile file = Chosen(f.Path(), -1, files);
            const std::string message = Message([&] {
                WithImage(file, [&](RomImage& img) {
                    img.WriteByte(10, 0x99);
                    img.Resize(12000);
                    if (!atLock) test::WriteFileBytes(path, other);
                });
            });
            EXPECT_TRUE(Has(message, "another program changed the file's size to " + std::to_string(otherSize)))
                << message;
            ExpectNothingWritten(f, other);
        }
    }
}

class ResizeSteps : public ::testing::Test {
protected:
    TempFile f{test::CountingBytes(static_cast<std::size_t>(kSmall))};
    Bytes original = f.Bytes();
    ImageFile file = Chosen(f.Path(), -1);

    void Act(const char* name, const std::vector<Call>& calls) {
        WithImage(file, [&](RomImage& img) {
            img.NameStep(name);
            Apply(img, calls);
        });
    }
    // Undo (or redo) is refused with the step named and nothing written.
    void ExpectRefused(bool redo, const std::string& part) {
        const Bytes now = f.Bytes();
        const std::size_t position = ReadHistory(file).position;
        const std::string message = Message([&] { redo ? RedoSteps(file) : UndoSteps(file); });
        EXPECT_TRUE(Has(message, "\"Expand\"") || Has(message, "\"Trim\"")) << message;
        EXPECT_TRUE(Has(message, part)) << message;
        EXPECT_TRUE(Has(message, "nothing was written")) << message;
        EXPECT_EQ(f.Bytes(), now);
        EXPECT_EQ(ReadHistory(file).position, position);
        EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
    }
};

TEST_F(ResizeSteps, UndoOfAGrowIsRefusedOverAnotherProgramsChangeOfItsSizeOrItsTail) {
    Act("Expand", {R(12000), W(11000, {0xAB, 0xCD})});
    const Bytes grown = f.Bytes();

    Bytes longer = grown;
    longer.push_back(0);
    f.Write(longer);
    ExpectRefused(false, "the image is 12001 bytes long where the step left 12000");
    f.Write(Bytes(grown.begin(), grown.end() - 1));
    ExpectRefused(false, "the image is 11999 bytes long where the step left 12000");

    Bytes tail = grown;
    tail[11001] = 0x00;
    f.Write(tail);
    ExpectRefused(false, "at offset 11001 (0x2AF9) the image holds");

    f.Write(grown);
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), original);
}

TEST_F(ResizeSteps, UndoAndRedoOfAShrinkAreRefusedOverAnotherProgramsChangeOfItsSizeOrItsTail) {
    Act("Trim", {R(8000)});
    const Bytes shrunk = f.Bytes();
    Bytes longer = shrunk;
    longer.push_back(0);
    f.Write(longer);
    ExpectRefused(false, "the image is 8001 bytes long where the step left 8000");

    f.Write(shrunk);
    UndoSteps(file);
    ASSERT_EQ(f.Bytes(), original);
    // The redo would cut bytes another program changed since the undo.
    Bytes changed = original;
    changed[9999] ^= 0xFF;
    f.Write(changed);
    ExpectRefused(true, "at offset 9999 (0x270F)");
    f.Write(original);
    RedoSteps(file);
    EXPECT_EQ(f.Bytes(), shrunk);
}

// Two changes of size in one undo would read bytes past a size the same
// action changes: refused whole, and each goes on its own.
TEST_F(ResizeSteps, TwoChangesOfSizeAreUndoneOneAtATime) {
    Act("Expand", {R(12000), W(11000, {1})});
    Act("Trim", {R(9000), W(5, {2})});
    const Bytes now = f.Bytes();
    const std::string message = Message([&] { UndoSteps(file, 2); });
    EXPECT_TRUE(Has(message, "one at a time")) << message;
    EXPECT_EQ(f.Bytes(), now);
    EXPECT_EQ(ReadHistory(file).position, 2u);
    UndoSteps(file);
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), original);
    const std::string redo = Message([&] { RedoSteps(file, 2); });
    EXPECT_TRUE(Has(redo, "one at a time")) << redo;
    EXPECT_EQ(f.Bytes(), original);
    RedoSteps(file);
    RedoSteps(file);
    EXPECT_EQ(f.Bytes(), now);
}

// A later step in the bytes a grow added is undone and redone with it in
// one action each, and keeps it from being reverted alone.
TEST_F(ResizeSteps, AGrowAndALaterStepInItsNewBytesAreUndoneAndRedoneTogether) {
    Act("Expand", {R(12000), W(11000, {1, 2, 3})});
    const Bytes grown = f.Bytes();
    Act("Edit", {W(11001, {7}), W(20, {8})});
    const Bytes edited = f.Bytes();
    // Reverting the grow would drop the later step's byte: refused.
    const std::string message = Message([&] { RevertStep(file, 1); });
    EXPECT_TRUE(Has(message, "\"Edit\"")) << message;
    EXPECT_EQ(f.Bytes(), edited);

    UndoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), original);
    RedoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), edited);
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), grown);
}

// The undo of a shrink gives back the bytes an earlier step wrote there, and
// that step's undo in the same action finds them.
TEST_F(ResizeSteps, AShrinkAndAnEarlierStepInTheBytesItCutAreUndoneAndRedoneTogether) {
    Act("Edit", {W(9500, {7, 8}), W(20, {9})});
    const Bytes edited = f.Bytes();
    Act("Trim", {R(9000)});
    const Bytes trimmed = f.Bytes();
    UndoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), original);
    RedoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), trimmed);
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), edited);
}

// A failure at any file call of a change of size, or of its undo, leaves the
// image byte for byte as before or as after it, size included, and the
// history in agreement: the step is done exactly when its bytes are in the
// image. A journal left behind brings the old file back at the next start.
struct FaultCase {
    std::string name;
    std::vector<Call> setUp;  // the step "step" when the case is its undo
    std::vector<Call> calls;  // the action itself; empty for the undo
    FaultyFiles::Fault fault;
    // Instead of one call, every write, sync and truncate from that call on
    // fails, the putting back included: a disk that died.
    bool deadDisk = false;
};

using test::DeadDisk;

std::vector<FaultCase> FaultCases() {
    const std::vector<Call> grow = {W(100, {1, 2}), R(12000), W(11000, {3, 4})};
    const std::vector<Call> shrink = {W(100, {1, 2}), W(6999, {5}), R(7000)};
    std::vector<FaultCase> out;
    for (const auto& [fault, name] : {std::pair{FaultyFiles::Fault::Eio, "Eio"},
                                      {FaultyFiles::Fault::Enospc, "Enospc"},
                                      {FaultyFiles::Fault::ShortThenEio, "ShortThenEio"}}) {
        out.push_back({"Grow", {}, grow, fault});
        out.push_back({"Shrink", {}, shrink, fault});
        out.push_back({"UndoOfGrow", grow, {}, fault});
        out.push_back({"UndoOfShrink", shrink, {}, fault});
        for (std::size_t i = out.size() - 4; i < out.size(); ++i) out[i].name += name;
    }
    out.push_back({"GrowDeadDisk", {}, grow, FaultyFiles::Fault::Eio, true});
    out.push_back({"ShrinkDeadDisk", {}, shrink, FaultyFiles::Fault::Eio, true});
    out.push_back({"UndoOfGrowDeadDisk", grow, {}, FaultyFiles::Fault::Eio, true});
    out.push_back({"UndoOfShrinkDeadDisk", shrink, {}, FaultyFiles::Fault::Eio, true});
    return out;
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ResizeFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ResizeFaults, EveryFailedCallLeavesTheOldOrTheNewFileAndAHistoryThatAgrees) {
    const FaultCase& c = GetParam();
    const bool undo = c.calls.empty();
    auto setUp = [&](TempFile& f) {
        if (!undo) return;
        ImageFile file = Chosen(f.Path(), -1);
        WithImage(file, [&](RomImage& img) {
            img.NameStep("step");
            Apply(img, c.setUp);
        });
    };
    auto run = [&](ImageFile& file) {
        if (undo) {
            UndoSteps(file);
            return;
        }
        WithImage(file, [&](RomImage& img) {
            img.NameStep("step");
            Apply(img, c.calls);
        });
    };
    std::vector<FaultyFiles::Call> clean;
    Bytes after;
    {
        TempFile f(test::CountingBytes(static_cast<std::size_t>(kSmall)));
        setUp(f);
        FaultyFiles files;
        ImageFile file = Chosen(f.Path(), -1, files);
        run(file);
        clean = files.calls;
        after = f.Bytes();
    }
    int failed = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "call " << i << " " << test::OpName(clean[i].op) << " " << clean[i].name);
        TempFile f(test::CountingBytes(static_cast<std::size_t>(kSmall)));
        setUp(f);
        const Bytes before = f.Bytes();
        ASSERT_NE(before.size(), after.size());
        FaultyFiles files;
        files.Arm(i, c.fault);
        DeadDisk dead(i);
        ImageFile file = Chosen(f.Path(), -1, c.deadDisk ? static_cast<FileSystem&>(dead) : files);
        bool threw = false;
        try {
            run(file);
        } catch (const ImageError&) {
            threw = true;
            ++failed;
        }
        const Bytes now = f.Bytes();
        const bool journal = std::filesystem::exists(JournalPathOf(f.Path()));
        // A dead disk may stop the putting back half-way: the journal is
        // what brings the old file back then.
        if (!c.deadDisk || !journal) {
            ASSERT_TRUE(now == before || now == after) << "a file of " << now.size() << " bytes";
        }
        if (!threw) {
            EXPECT_EQ(now, after) << "a failure reported as success";
        }
        if (journal) {
            EXPECT_TRUE(threw);
            EXPECT_EQ(RecoverJournal(SystemFiles(), f.Path()).outcome, Recovery::Outcome::RolledBack);
            EXPECT_EQ(f.Bytes(), before);
        }
        const History h = ReadHistory(Chosen(f.Path(), -1));
        const bool stepDone = h.position > 0 && h.steps[h.position - 1].name == "step";
        EXPECT_EQ(stepDone, undo == (f.Bytes() == before));
    }
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, ResizeFaults, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelt
