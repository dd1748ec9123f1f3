// Steps, undo, redo and revert on tiny images, checked byte by byte, and the
// history file read back as a later run would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// Size of every image these tests make; it leaves room for the highest offsets written here, such
// as 0x4000 (16384) and 9000.
constexpr std::size_t kImageSize = 20000;

// Opens the image through the given file system, so a test can pass FaultyFiles in place of
// SystemFiles, and turns history on. The header size is set only when it differs from
// kCopierHeaderSize, which 0 does for an image without one. Each call builds a new ImageFile over
// the same path, which is how the tests read the history back through a new handle.
ImageFile Kept(const TempFile& f, int headerSize = kCopierHeaderSize, FileSystem& fs = SystemFiles()) {
    ImageFile file(f.Path(), fs);
    if (headerSize != kCopierHeaderSize) file.SetHeaderSize(headerSize);
    file.KeepHistory();
    return file;
}

// Makes one action out of one WithImage call, so one write becomes at most one step. An empty name
// leaves the step unnamed, and the history then names it by its size and offset, as the test of
// unnamed steps shows.
void Write(ImageFile& file, std::int64_t at, const Bytes& bytes, const std::string& name = {}) {
    WithImage(file, [&](RomImage& img) {
        if (!name.empty()) img.NameStep(name);
        img.WriteRecord(at, bytes);
    });
}

// Takes the image by value and returns the patched copy, so calls nest, as in Put(Put(before,
// ...), ...). The caller keeps at + bytes.size() within the image, since std::copy checks no
// bounds.
Bytes Put(Bytes image, std::size_t at, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return image;
}

// Returns the message of the ImageError the action throws. When the action returns normally, the
// test is marked failed and an empty string comes back, so each find() on it gives npos and the
// EXPECT_NE after it fails too. Exceptions of other types pass through.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const ImageError& e) {
        return e.message();
    }
    ADD_FAILURE() << "no refusal";
    return {};
}

// One row of the table below: a label for the trace, the header size given to Kept, the action run
// inside a single WithImage, and what the file and the recorded step must hold afterwards.
struct StepKind {
    const char* what;
    // Passed to Kept; the rows use kCopierHeaderSize, or 0 for an image without a copier header.
    int headerSize;
    std::function<void(RomImage&)> action;
    // File offsets and the bytes written there.
    std::vector<std::pair<std::size_t, Bytes>> changes;
    // The spans the step holds, in the program's offsets.
    std::vector<std::pair<std::int64_t, std::size_t>> spans;
};

// Every kind of step: one span; several, across a page, with two writes a
// few bytes apart that the write joins (the bytes between are no part of
// the step); a byte written twice; an image without a copier header, whose
// program offsets are 512 past the file's.
TEST(History, EveryKindOfStepIsUndoneAndRedoneByteForByte) {
    // In the last row, program offset 0x1200 (4608) is file offset 0x1000 (4096), 512 earlier, so
    // its change and its span are listed at different offsets.
    const std::vector<StepKind> kinds = {
        {"one span",
         kCopierHeaderSize,
         [](RomImage& img) { img.WriteWord(0x1000, 0xBEEF); },
         {{0x1000, {0xEF, 0xBE}}},
         {{0x1000, 2}}},
        {"several spans",
         kCopierHeaderSize,
         [](RomImage& img) {
             (void)img.ReadRecord(200, 16);
             // The read before the writes records nothing: only written bytes become spans.
             img.WriteByte(200, 0x11);
             img.WriteByte(206, 0x22);
             const Bytes rec = {1, 2, 3, 4, 5, 6};
             // Six bytes from 4093 cover 4093 to 4098 and so cross 4096, yet the step holds them
             // as one span of 6.
             img.WriteRecord(4093, rec);
             img.WriteByte(9000, 0x77);
         },
         {{200, {0x11}}, {206, {0x22}}, {4093, {1, 2, 3, 4, 5, 6}}, {9000, {0x77}}},
         {{200, 1}, {206, 1}, {4093, 6}, {9000, 1}}},
        {"a byte written twice",
         kCopierHeaderSize,
         [](RomImage& img) {
             img.WriteByte(3000, 0x01);
             // The second write leaves one span whose before is the original byte and whose after
             // is 0x02; the 0x01 in between is never recorded.
             img.WriteByte(3000, 0x02);
         },
         {{3000, {0x02}}},
         {{3000, 1}}},
        {"no copier header",
         0,
         [](RomImage& img) { img.WriteWord(0x1200, 0x1234); },
         {{0x1000, {0x34, 0x12}}},
         {{0x1200, 2}}},
    };
    for (const StepKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        TempFile f(test::CountingBytes(kImageSize));
        const Bytes before = f.Bytes();
        Bytes after = before;
        // The expected image applies the row's changes in order, so a later change at the same
        // offset wins.
        for (const auto& [at, bytes] : kind.changes) after = Put(after, at, bytes);
        ImageFile file = Kept(f, kind.headerSize);
        // Everything inside this one WithImage call forms one step, however many writes the action
        // makes, as the single step checked below shows.
        WithImage(file, [&](RomImage& img) {
            img.NameStep(std::string("Step of ") + kind.what);
            kind.action(img);
        });
        ASSERT_EQ(f.Bytes(), after);
        History h = ReadHistory(file);
        ASSERT_EQ(h.steps.size(), 1u);
        // position counts the steps that are done: 1 here, and 0 after the undo below.
        EXPECT_EQ(h.position, 1u);
        const Step& step = h.steps[0];
        EXPECT_EQ(step.number, 1);
        EXPECT_EQ(step.name, std::string("Step of ") + kind.what);
        // The step's time must be within 5 of std::time, so it is kept in seconds.
        EXPECT_NEAR(static_cast<double>(step.time), static_cast<double>(std::time(nullptr)), 5);
        ASSERT_EQ(step.spans.size(), kind.spans.size());
        for (std::size_t i = 0; i < kind.spans.size(); ++i) {
            const JournalSpan& s = step.spans[i];
            EXPECT_EQ(s.offset, kind.spans[i].first);
            ASSERT_EQ(s.before.size(), kind.spans[i].second);
            // Spans hold program offsets; subtracting file.Shift() gives the file index. For the
            // headerless row, 0x1200 - 512 = 0x1000, where the change landed; with a copier header
            // the two offsets are equal.
            const auto at = static_cast<std::size_t>(s.offset - file.Shift());
            EXPECT_EQ(s.before, Bytes(before.begin() + at, before.begin() + at + s.before.size()));
            EXPECT_EQ(s.after, Bytes(after.begin() + at, after.begin() + at + s.after.size()));
        }

        // With no count, UndoSteps undoes one step and returns the steps it undid.
        const auto undone = UndoSteps(file);
        ASSERT_EQ(undone.size(), 1u);
        EXPECT_EQ(undone[0].number, 1);
        EXPECT_EQ(f.Bytes(), before);
        h = ReadHistory(file);
        EXPECT_EQ(h.position, 0u);
        ASSERT_TRUE(h.NextRedo());
        EXPECT_EQ(h.NextRedo()->number, 1);

        RedoSteps(file);
        EXPECT_EQ(f.Bytes(), after);
        EXPECT_EQ(ReadHistory(file).position, 1u);
        // The program's own writes are no change on disk to ask about.
        EXPECT_EQ(OutsideChangesNow(file), 0u);
    }
}

TEST(History, AnActionWithoutANameGetsOneInPlainWordsAndOneThatChangesNothingNone) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    // The bytes already there change nothing, so no step is made and the history file is not even
    // created.
    Write(file, 0x12A0, {f.Bytes()[0x12A0], f.Bytes()[0x12A1]});  // what is there already
    EXPECT_TRUE(ReadHistory(file).steps.empty());
    EXPECT_FALSE(std::filesystem::exists(HistoryPathOf(f.Path()))) << "nothing was recorded";
    // Unnamed steps are called "<count> bytes at 0x<offset>", with "byte" for one. The write above
    // took no number, so the second recorded step is number 2.
    Write(file, 0x12A0, {0xAA, 0xBB, 0xCC});
    Write(file, 0x12B0, {0xAA});
    const History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[0].name, "3 bytes at 0x12A0");
    EXPECT_EQ(h.steps[1].name, "1 byte at 0x12B0");
    EXPECT_EQ(h.steps[1].number, 2);
}

TEST(History, AnImageThatKeepsNoHistoryRecordsNothingAndRefusesUndo) {
    TempFile f(test::CountingBytes(kImageSize));
    // f.Image() is used without Kept, so history is off. The write still lands but leaves no
    // history file, and the undo is refused with the image untouched.
    Write(f.Image(), 0x1000, {1, 2});
    EXPECT_FALSE(std::filesystem::exists(HistoryPathOf(f.Path())));
    const Bytes now = f.Bytes();
    EXPECT_NE(Message([&] { UndoSteps(f.Image()); }).find("keeps no history"), std::string::npos);
    EXPECT_EQ(f.Bytes(), now);
}

TEST(History, UndoIsRefusedOverAnotherProgramsChangeOfTheStepsBytesAndAllowedBesideIt) {
    TempFile f(test::CountingBytes(kImageSize));
    const Bytes before = f.Bytes();
    ImageFile file = Kept(f);
    Write(file, 0x1000, {0xEF, 0xBE}, "Species 57 hit points 300 -> 1234");

    // Another program changes the second byte of the step.
    const Bytes changed = Put(f.Bytes(), 0x1001, {0x42});
    // f.Write puts bytes straight into the file, as another program would.
    f.Write(changed);
    // The refusal names the step in quotes, the changed offset in decimal and hex (4097 is
    // 0x1001), and the bytes found against those the step left. The file and position 1 stay as
    // they were.
    const std::string message = Message([&] { UndoSteps(file); });
    EXPECT_NE(message.find("\"Species 57 hit points 300 -> 1234\""), std::string::npos) << message;
    EXPECT_NE(message.find("4097 (0x1001)"), std::string::npos) << message;
    EXPECT_NE(message.find("holds EF 42 where the step left EF BE"), std::string::npos) << message;
    EXPECT_NE(message.find("nothing was written"), std::string::npos) << message;
    EXPECT_EQ(f.Bytes(), changed);
    EXPECT_EQ(ReadHistory(file).position, 1u);

    // Put back, and changed elsewhere: the undo goes ahead, the change stays.
    const Bytes elsewhere = Put(Put(before, 0x1000, {0xEF, 0xBE}), 0x3000, {0x99});
    f.Write(elsewhere);
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), Put(before, 0x3000, {0x99}));
    // Redo is refused the same way once its before bytes are gone.
    f.Write(Put(f.Bytes(), 0x1000, {0x5A}));
    const std::string redo = Message([&] { RedoSteps(file); });
    EXPECT_NE(redo.find("cannot redo"), std::string::npos) << redo;
    EXPECT_NE(redo.find("4096 (0x1000)"), std::string::npos) << redo;
}

TEST(History, UndoAndRedoOfSeveralStepsAndANewStepDropsTheUndoneOnes) {
    TempFile f(test::CountingBytes(kImageSize));
    const Bytes before = f.Bytes();
    ImageFile file = Kept(f);
    // The second step writes over the first's byte, so a full undo ends on the original byte only
    // when the steps are put back newest first.
    Write(file, 0x1000, {1}, "first");
    Write(file, 0x1000, {2}, "second");  // over the first's byte
    Write(file, 0x2000, {3}, "third");
    const Bytes all = f.Bytes();

    // A count beyond the done steps, or a redo with nothing undone, is refused whole: no step
    // moves and the bytes stay.
    EXPECT_NE(Message([&] { UndoSteps(file, 4); }).find("only 3 step(s) can be undone"), std::string::npos);
    EXPECT_NE(Message([&] { RedoSteps(file); }).find("nothing to redo"), std::string::npos);
    EXPECT_EQ(f.Bytes(), all);

    // UndoSteps returns the steps newest first: "third" at 0, "first" at 2.
    const auto undone = UndoSteps(file, 3);
    ASSERT_EQ(undone.size(), 3u);
    EXPECT_EQ(undone[0].name, "third");
    EXPECT_EQ(undone[2].name, "first");
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_NE(Message([&] { UndoSteps(file); }).find("nothing to undo"), std::string::npos);

    // Redo goes oldest first from the position, "first" then "second", so 0x1000 ends as 2.
    RedoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), Put(before, 0x1000, {2}));
    EXPECT_EQ(ReadHistory(file).position, 2u);

    // A new step drops "third"; its number is never given again.
    Write(file, 0x4000, {4}, "fourth");
    const History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), 3u);
    EXPECT_EQ(h.steps[2].name, "fourth");
    // Number 3 went to the dropped step, so the new one is 4.
    EXPECT_EQ(h.steps[2].number, 4);
    EXPECT_EQ(h.position, 3u);
    EXPECT_FALSE(h.CanRedo());
}

TEST(History, AnUndoAndRedoThatLeaveTheBytesAsTheyWereStillMoveThePosition) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    const Bytes before = f.Bytes();
    Write(file, 0x1000, {0x55}, "there");
    // This writes the original byte back, so the two steps together leave the image as it was.
    // Both are still recorded, and undoing or redoing two moves the position by two.
    Write(file, 0x1000, {before[0x1000]}, "and back");
    UndoSteps(file, 2);
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_EQ(ReadHistory(file).position, 0u);
    RedoSteps(file, 2);
    EXPECT_EQ(ReadHistory(file).position, 2u);
}

TEST(History, AnOldStepIsRevertedWithTheLaterOnesKeptUnlessOneWroteTheSameBytes) {
    TempFile f(test::CountingBytes(kImageSize));
    const Bytes before = f.Bytes();
    ImageFile file = Kept(f);
    Write(file, 0x1000, {1, 1}, "Enemies of room 91F8");
    Write(file, 0x2000, {2}, "Door 2 of room 91F8");
    // Step 3 writes 0x1001, which step 1 also wrote; no later step touches step 2's 0x2000.
    Write(file, 0x1001, {3}, "Intro text page 2");  // over the first step's second byte

    // Step 1 cannot be reverted because a later step wrote one of its bytes; the refusal names
    // both steps with their numbers.
    const std::string refused = Message([&] { RevertStep(file, 1); });
    EXPECT_NE(refused.find("\"Enemies of room 91F8\" (step 1)"), std::string::npos) << refused;
    EXPECT_NE(refused.find("the later step \"Intro text page 2\" (step 3)"), std::string::npos) << refused;
    EXPECT_NE(Message([&] { RevertStep(file, 9); }).find("there is no step 9"), std::string::npos);

    // A revert is recorded as a new step, named "Revert of " plus the old name and numbered next
    // (4). It puts only the old before byte back at 0x2000, leaving 0x1000 = 1 and 0x1001 = 3.
    const Step revert = RevertStep(file, 2);
    EXPECT_EQ(revert.name, "Revert of Door 2 of room 91F8");
    EXPECT_EQ(revert.number, 4);
    EXPECT_EQ(f.Bytes(), Put(Put(before, 0x1000, {1}), 0x1001, {3}));
    History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), 4u);
    EXPECT_EQ(h.position, 4u);
    EXPECT_EQ(h.steps[3].spans.at(0).after, Bytes{before[0x2000]});

    // The revert is a step like any: undone, the door's byte comes back.
    UndoSteps(file);
    EXPECT_EQ(f.Bytes()[0x2000], 2);
    // An undone step cannot be reverted; another program's change of its
    // bytes stops a revert as it stops an undo.
    EXPECT_NE(Message([&] { RevertStep(file, 4); }).find("undone already"), std::string::npos);
    f.Write(Put(f.Bytes(), 0x2000, {0x77}));
    // The refusal quotes the byte found (77) and the one step 2 left (02) at 0x2000.
    EXPECT_NE(Message([&] { RevertStep(file, 2); }).find("holds 77 where the step left 02"), std::string::npos);
}

TEST(History, TheHistoryOutlivesTheRun) {
    // The file name has spaces and parentheses; the history path keeps it whole, adds ".history"
    // and puts it in a "kelt-backups" folder beside the image.
    TempFile f(test::CountingBytes(kImageSize), "Game (EU).sfc");
    const Bytes before = f.Bytes();
    {
        ImageFile run = Kept(f);
        Write(run, 0x1000, {1}, "Suit colour 3 of the Varia suit");
        Write(run, 0x1100, {2}, "Save Text");
        UndoSteps(run);
    }
    EXPECT_EQ(HistoryPathOf(f.Path()), f.Dir() + "/kelt-backups/Game (EU).sfc.history");
    ImageFile next = Kept(f);
    const History h = ReadHistory(next);
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[0].name, "Suit colour 3 of the Varia suit");
    EXPECT_EQ(h.position, 1u);
    // A redo and then an undo of two show that the read-back steps still hold the bytes to go both
    // ways.
    RedoSteps(next);
    UndoSteps(next, 2);
    EXPECT_EQ(f.Bytes(), before);
}

TEST(History, ATornOrBadTailIsLeftOutOnReadAndDroppedBeforeTheNextAppend) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    Write(file, 0x1000, {1}, "kept");
    const std::string path = HistoryPathOf(f.Path());
    // whole is the file's size with one record, its head included, and so the place where the
    // second record begins.
    const auto whole = static_cast<std::size_t>(std::filesystem::file_size(path));
    Write(file, 0x1100, {2, 3}, "torn");
    const Bytes full = test::ReadFileBytes(path);
    // Every length of the last record short of whole, and bytes that are no
    // record at all.
    std::vector<Bytes> tails;
    // Cuts from whole up to one byte short of the full file: every partial second record, the
    // empty one included.
    for (std::size_t cut = whole; cut < full.size(); ++cut) tails.emplace_back(full.begin(), full.begin() + cut);
    Bytes garbage(full.begin(), full.begin() + whole);
    // Forty bytes of i * 37, cut to a byte each, where the second record would start.
    for (int i = 0; i < 40; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 37));
    tails.push_back(garbage);
    Bytes flipped = full;
    flipped[full.size() - 20] ^= 0x01;  // a checksum that fails
    tails.push_back(flipped);
    // Whatever follows the first whole record, the reader returns just "kept" and throws nothing.
    for (const Bytes& tail : tails) {
        SCOPED_TRACE(tail.size());
        test::WriteFileBytes(path, tail);
        History h = ReadHistory(file);
        ASSERT_EQ(h.steps.size(), 1u);
        EXPECT_EQ(h.steps[0].name, "kept");
    }
    // The next step starts where the whole records end.
    Write(file, 0x1200, {4}, "next");
    const History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[1].name, "next");
    EXPECT_EQ(h.steps[1].number, 2);
    const Bytes now = test::ReadFileBytes(path);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(whole)),
              Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(whole)));
}

// A record damaged in the middle hides the later ones from a reader: an
// undo of what the reader shows is refused rather than recorded where no
// reader would see it.
TEST(History, ADamagedRecordInTheMiddleStopsUndo) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    Write(file, 0x1000, {1}, "first");
    // first is where the first record ends, so the flip at first + 30 falls 30 bytes into the
    // second record.
    const auto first = std::filesystem::file_size(HistoryPathOf(f.Path()));
    Write(file, 0x1100, {2}, "second");
    Write(file, 0x1200, {3}, "third");
    Bytes history = test::ReadFileBytes(HistoryPathOf(f.Path()));
    history[first + 30] ^= 0x40;  // inside the second record
    test::WriteFileBytes(HistoryPathOf(f.Path()), history);
    ASSERT_EQ(ReadHistory(file).steps.size(), 1u);
    const Bytes image = f.Bytes();
    // The image and the history file stay byte for byte as they were, so no record is appended
    // after the damage.
    const std::string refused = Message([&] { UndoSteps(file); });
    EXPECT_NE(refused.find("holds a damaged record"), std::string::npos) << refused;
    EXPECT_EQ(f.Bytes(), image);
    EXPECT_EQ(test::ReadFileBytes(HistoryPathOf(f.Path())), history);
}

TEST(History, AFileThatIsNoHistoryIsNeitherReadNorWrittenOver) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    std::filesystem::create_directory(f.Dir() + "/kelt-backups");
    const Bytes notes = {'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n', 'a', 'b', 'c'};
    test::WriteFileBytes(HistoryPathOf(f.Path()), notes);
    const Bytes image = f.Bytes();
    // Neither a read nor an action takes the file as a history. The action's refusal names
    // IMAGE.SMC.history, the temporary image's history file, and neither the image nor the notes
    // change.
    EXPECT_NE(Message([&] { ReadHistory(file); }).find("not a history KELT wrote"), std::string::npos);
    const std::string refused = Message([&] { Write(file, 0x1000, {1}); });
    EXPECT_NE(refused.find("IMAGE.SMC.history"), std::string::npos) << refused;
    EXPECT_EQ(f.Bytes(), image);
    EXPECT_EQ(test::ReadFileBytes(HistoryPathOf(f.Path())), notes);
}

// Written straight into the file: as many records as makes the next append
// trim, then one action.
TEST(History, TheNewestStepsAreKeptAndTheFileTrimmedNowAndThen) {
    TempFile f(test::CountingBytes(kImageSize));
    ImageFile file = Kept(f);
    std::filesystem::create_directory(f.Dir() + "/kelt-backups");
    // kHistoryStepsKept plus a quarter of it, in integer division; the records carry numbers 1 to
    // many.
    const auto many = static_cast<std::int64_t>(kHistoryStepsKept + kHistoryStepsKept / 4);
    Bytes bytes = HistoryFileHead();
    const Bytes image = f.Bytes();
    for (std::int64_t n = 1; n <= many; ++n) {
        // Each record's span writes the byte already at 0x3000 over itself, so none of these steps
        // disagrees with the image.
        Step s{n, 1700000000 + n, "Step " + std::to_string(n), {{0x3000, {image[0x3000]}, {image[0x3000]}}}, 0, 0, {}};
        const Bytes r = EncodeStepRecord(s, n, n);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    test::WriteFileBytes(HistoryPathOf(f.Path()), bytes);
    // What a crash in an earlier trim left.
    test::WriteFileBytes(f.Dir() + "/kelt-backups/.IMAGE.SMC.history.kelt-123456.tmp", {1, 2, 3});
    // A read alone shows only the newest kHistoryStepsKept, the first of them number many - kept +
    // 1.
    History h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), kHistoryStepsKept);
    EXPECT_EQ(h.steps.front().number, many - static_cast<std::int64_t>(kHistoryStepsKept) + 1);

    // The append keeps the count at kHistoryStepsKept, with the new step last as many + 1, drops
    // the oldest and leaves the file smaller than the hand-written one.
    Write(file, 0x1000, {1}, "the newest");
    h = ReadHistory(file);
    ASSERT_EQ(h.steps.size(), kHistoryStepsKept);
    EXPECT_EQ(h.steps.back().name, "the newest");
    EXPECT_EQ(h.steps.back().number, many + 1);
    EXPECT_EQ(h.steps.front().number, many + 2 - static_cast<std::int64_t>(kHistoryStepsKept));
    EXPECT_EQ(h.position, kHistoryStepsKept);
    EXPECT_LT(std::filesystem::file_size(HistoryPathOf(f.Path())), bytes.size());
    // Only the history is in the folder: no temporary file left, this
    // trim's or an earlier one's.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Dir() + "/kelt-backups"), {}), 1);
    // Undoing the newest step puts the original byte back at 0x1000, so the trim kept its before
    // bytes.
    UndoSteps(file);
    EXPECT_EQ(f.Bytes(), image);
}

// A journal of an action that records a step names the step's record; one
// without it reads as it always has.
TEST(History, AJournalCarriesItsStepsPlaceInTheHistory) {
    // The history place, at 4242 with length 96 and a crc, is what this test follows through
    // encode and decode.
    Journal j{1, 2, 10000, {{100, {9, 9}, {1, 1}}}, {4242, 96, 0xDEADBEEF}, -1, {}};
    const Bytes bytes = EncodeJournal(j);
    EXPECT_TRUE(StartsLikeJournal(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KELTJRN3");
    const auto back = DecodeJournal(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->history.at, 4242);
    EXPECT_EQ(back->history.length, 96u);
    EXPECT_EQ(back->history.crc, 0xDEADBEEFu);
    ASSERT_EQ(back->spans.size(), 1u);
    EXPECT_EQ(back->spans[0].after, (Bytes{1, 1}));
    // Every prefix shorter than the whole encoding fails to decode, from the empty span up.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(DecodeJournal(std::span(bytes).first(cut))) << cut;
    j.history = {};
    const Bytes old = EncodeJournal(j);
    EXPECT_EQ(std::string(old.begin(), old.begin() + 8), "KELTJRN2");
    // Cleared, the history decodes with at of -1.
    EXPECT_EQ(DecodeJournal(old)->history.at, -1);
}

// A failure at any file call of an action or an undo leaves the image and
// its history in agreement: the step is there (done) exactly when its bytes
// are in the image.
TEST(History, AFailureAtAnyCallOfAnActionOrAnUndoKeepsImageAndHistoryInAgreement) {
    // Two passes: an action that writes a two-byte step, and the undo of such a step made over an
    // earlier one at the same offset.
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "action");
        // For the undo pass, both steps are written through the real file system first, so the
        // armed failure can only hit the undo.
        auto setUp = [&](TempFile& f) {
            if (!undo) return;
            ImageFile file = Kept(f);
            Write(file, 0x1000, {0xAA}, "earlier");
            Write(file, 0x1000, {0xBB, 0xCC}, "step");
        };
        auto run = [&](ImageFile& file) {
            if (undo)
                UndoSteps(file);
            else
                Write(file, 0x1000, {0xBB, 0xCC}, "step");
        };
        // A first run with nothing armed records every file call; its indices are then failed one
        // at a time.
        std::vector<FaultyFiles::Call> clean;
        {
            TempFile f(test::CountingBytes(kImageSize));
            setUp(f);
            FaultyFiles files;
            ImageFile file = Kept(f, kCopierHeaderSize, files);
            run(file);
            // Copied out before files ends with its block.
            clean = files.calls;
        }
        int failed = 0;
        for (std::size_t i = 0; i < clean.size(); ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "call " << i << " " << test::OpName(clean[i].op) << " " << clean[i].name);
            TempFile f(test::CountingBytes(kImageSize));
            setUp(f);
            const Bytes before = f.Bytes();
            FaultyFiles files;
            // Call number i fails with an EIO error; whether the run throws depends on which call
            // that is.
            files.Arm(i, FaultyFiles::Fault::Eio);
            ImageFile file = Kept(f, kCopierHeaderSize, files);
            try {
                run(file);
            } catch (const ImageError& e) {
                ++failed;
                // The record's write or sync failing is told as the history's.
                if (clean[i].name == "IMAGE.SMC.history" &&
                    (clean[i].op == FaultyFiles::Op::Write || clean[i].op == FaultyFiles::Op::Sync)) {
                    EXPECT_NE(e.message().find("IMAGE.SMC.history"), std::string::npos) << e.message();
                }
            }
            // Recovery, and the check after it, use the real file system, so nothing armed reaches
            // them.
            RecoverJournal(SystemFiles(), f.Path());
            const Bytes now = f.Bytes();
            const History h = ReadHistory(Kept(f));
            // position > 0 guards the index; the step is done only when the newest done step is
            // the one named "step".
            const bool stepDone = h.position > 0 && h.steps[h.position - 1].name == "step";
            // An unchanged image means the run did not take effect, so "step" may be done only in
            // the undo pass.
            if (now == before) {
                EXPECT_EQ(stepDone, undo);
            } else {
                // A changed image means the run took effect: 0xBB from the action, or 0xAA from
                // "earlier" after the undo.
                EXPECT_EQ(now[0x1000], undo ? 0xAA : 0xBB);
                EXPECT_EQ(stepDone, !undo);
            }
        }
        // At least one armed call must have made the run throw.
        EXPECT_GT(failed, 0);
    }
}

}  // namespace
}  // namespace kelt
