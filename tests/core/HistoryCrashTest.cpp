// The crash matrix of the history: a child process dies at each file call of
// an action, and of an undo, and the next start (journal recovery) must find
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

struct Case {
    const char* what;
    void (*setUp)(const std::string& path);
    void (*run)(ImageFile& file);
    // Whether the step "three spans" is done in the history when the action
    // did (or did not) take effect.
    bool doneWhenApplied;
};

const Case kCases[] = {
    {"an action", [](const std::string&) {}, [](ImageFile& file) { Named(file, "three spans"); }, true},
    {"an undo",
     [](const std::string& path) {
         ImageFile file = Kept(path);
         Named(file, "three spans");
     },
     [](ImageFile& file) { UndoSteps(file); }, false},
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
        const bool done = h.position > 0 && h.steps[h.position - 1].name == "three spans";
        if (now == before) {
            ++notApplied;
            EXPECT_EQ(done, !c.doneWhenApplied);
        } else {
            ++applied;
            EXPECT_EQ(now, c.doneWhenApplied ? After(before) : Counting(10000));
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

INSTANTIATE_TEST_SUITE_P(ActionAndUndo, HistoryCrash, ::testing::Values(0, 1));

}  // namespace
}  // namespace kelt
