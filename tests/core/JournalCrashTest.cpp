// A real crash needs a process to die: fork() makes one that dies at the
// chosen call while this one looks at what it left. Built where fork() is.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "JournalActions.hpp"

namespace kelt {
namespace {

using namespace test::journal;

// A child runs the action and dies at one call; the parent finds the image
// as it was before or after, and choosing it again rolls a hot journal back.
TEST(Journal, ACrashAtAnyCallLeavesBeforeOrAfterAndRecoveryRollsBack) {
    const auto clean = CleanRun();
    int rolledBack = 0, after = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        SCOPED_TRACE(::testing::Message()
                     << "crash at call " << i << " " << test::OpName(clean[i].op) << " " << clean[i].name);
        TempFile f(Counting(10000));
        const Bytes before = f.Bytes();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultyFiles files;
            files.Arm(i, FaultyFiles::Fault::Crash);
            ImageFile file(f.Path(), files);
            try {
                ThreeSpanAction(file);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(4);  // the crash point was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not stop at the crash point";

        const Recovery r = RecoverJournal(SystemFiles(), f.Path());
        const Bytes recovered = f.Bytes();
        if (r.outcome == Recovery::Outcome::RolledBack) {
            ++rolledBack;
            EXPECT_EQ(recovered, before);
        } else {
            EXPECT_TRUE(recovered == before || recovered == After(before));
            if (recovered == After(before)) ++after;
        }
        EXPECT_FALSE(JournalLeft(f));
    }
    EXPECT_GT(rolledBack, 0) << "some crash points must leave a hot journal";
    EXPECT_GT(after, 0) << "a crash after the journal's removal keeps the action";
}

}  // namespace
}  // namespace kelt
