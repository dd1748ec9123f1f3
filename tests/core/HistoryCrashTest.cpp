// The crash matrix of the history: a child process dies at each file call of
// an action, and of an undo, with and without a change of the image's
// size, and the next start (journal recovery) must find
// image and history in agreement: a step is in the history, done, exactly
// when its bytes are in the image.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "JournalActions.hpp"
#include "core/image/History.hpp"

namespace kelt {
namespace {

using namespace test::journal;

ImageFile Kept(const std::string& path, FileSystem& fs = SystemFiles()) {
    ImageFile file(path, fs);
    file.KeepHistory();
    return file;
}

void Named(ImageFile& file, const char* name) {
    WithImage(file, [&](RomImage& img) {
        img.NameStep(name);
        img.WriteWord(100, 0xBEEF);
        const std::uint8_t rec[] = {1, 2, 3, 4, 5, 6};
        img.WriteRecord(4093, rec);
        img.WriteByte(9000, 0x77);
    });
}

// An action that gives the image another size: a word in the part it
// keeps, and for a grow a record in the part it adds.
void Resized(ImageFile& file, std::int64_t size) {
    WithImage(file, [&](RomImage& img) {
        img.NameStep("resized");
        img.WriteWord(100, 0xBEEF);
        img.Resize(size);
        const std::uint8_t rec[] = {1, 2, 3};
        if (size > 11000) img.WriteRecord(11000, rec);
    });
}

Bytes ResizedBytes(std::int64_t size) {
    Bytes b = Counting(10000);
    b[100] = 0xEF;
    b[101] = 0xBE;
    b.resize(static_cast<std::size_t>(size), 0);
    if (size > 11000) std::copy_n(Bytes{1, 2, 3}.begin(), 3, b.begin() + 11000);
    return b;
}

struct Case {
    const char* what;
    void (*setUp)(const std::string& path);
    void (*run)(ImageFile& file);
    // The step, and whether it is done in the history when the action did
    // (or did not) take effect.
    const char* step;
    bool doneWhenApplied;
    // The image when the action took effect.
    Bytes (*applied)();
};

const Case kCases[] = {
    {"an action", [](const std::string&) {}, [](ImageFile& file) { Named(file, "three spans"); }, "three spans", true,
     [] { return After(Counting(10000)); }},
    {"an undo",
     [](const std::string& path) {
         ImageFile file = Kept(path);
         Named(file, "three spans");
     },
     [](ImageFile& file) { UndoSteps(file); }, "three spans", false, [] { return Counting(10000); }},
    {"a grow", [](const std::string&) {}, [](ImageFile& file) { Resized(file, 12288); }, "resized", true,
     [] { return ResizedBytes(12288); }},
    {"a shrink", [](const std::string&) {}, [](ImageFile& file) { Resized(file, 8192); }, "resized", true,
     [] { return ResizedBytes(8192); }},
    {"the undo of a grow",
     [](const std::string& path) {
         ImageFile file = Kept(path);
         Resized(file, 12288);
     },
     [](ImageFile& file) { UndoSteps(file); }, "resized", false, [] { return Counting(10000); }},
    {"the undo of a shrink",
     [](const std::string& path) {
         ImageFile file = Kept(path);
         Resized(file, 8192);
     },
     [](ImageFile& file) { UndoSteps(file); }, "resized", false, [] { return Counting(10000); }},
};

class HistoryCrash : public ::testing::TestWithParam<int> {};

TEST_P(HistoryCrash, ACrashAtAnyCallLeavesImageAndHistoryInAgreement) {
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.what);
    std::vector<FaultyFiles::Call> clean;
    {
        TempFile f(Counting(10000));
        c.setUp(f.Path());
        FaultyFiles files;
        ImageFile file = Kept(f.Path(), files);
        c.run(file);
        clean = files.calls;
    }
    int applied = 0, notApplied = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        SCOPED_TRACE(::testing::Message()
                     << "crash at call " << i << " " << test::OpName(clean[i].op) << " " << clean[i].name);
        TempFile f(Counting(10000));
        c.setUp(f.Path());
        const Bytes before = f.Bytes();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultyFiles files;
            files.Arm(i, FaultyFiles::Fault::Crash);
            ImageFile file = Kept(f.Path(), files);
            try {
                c.run(file);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not stop at the crash point";

        RecoverJournal(SystemFiles(), f.Path());
        EXPECT_FALSE(JournalLeft(f));
        const Bytes now = f.Bytes();
        const History h = ReadHistory(Kept(f.Path()));
        const bool done = h.position > 0 && h.steps[h.position - 1].name == c.step;
        if (now == before) {
            ++notApplied;
            EXPECT_EQ(done, !c.doneWhenApplied);
        } else {
            ++applied;
            EXPECT_EQ(now, c.applied()) << "a file of " << now.size() << " bytes";
            EXPECT_EQ(done, c.doneWhenApplied);
        }
        // The history takes the next step as if nothing had happened.
        ImageFile again = Kept(f.Path());
        WithImage(again, [](RomImage& img) { img.WriteByte(5000, 0x5A); });
        EXPECT_EQ(ReadHistory(again).steps.back().name, "1 byte at 0x1388");
    }
    EXPECT_GT(applied, 0);
    EXPECT_GT(notApplied, 0);
}

INSTANTIATE_TEST_SUITE_P(ActionAndUndo, HistoryCrash, ::testing::Range(0, static_cast<int>(std::size(kCases))));

}  // namespace
}  // namespace kelt
