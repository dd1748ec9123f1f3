// What only POSIX can plant beside an image (another user's file, a link, a
// FIFO), and what needs a second process: the lock held by a writer that
// stops between its journal and its write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "JournalActions.hpp"
#include "core/image/ImageLock.hpp"

namespace kelt {
namespace {

using namespace test::journal;

Journal HotJournal(const TempFile& f) {
    const Bytes image = f.Bytes();
    FileInfo id;
    EXPECT_EQ(SystemFiles().StatPath(f.Path(), id, true), 0);
    return Journal{id.device, id.inode, static_cast<std::int64_t>(image.size()), {{100, {image[100]}, {0xAA}}}, {},
                   -1,        {}};
}

struct PlantedCase {
    const char* name;
    void (*plant)(const TempFile& f, const std::string& journal);
    const char* reason;
};

const PlantedCase kPlanted[] = {
    {"owned by another user",
     [](const TempFile& f, const std::string& journal) {
         test::WriteFileBytes(journal, EncodeJournal(HotJournal(f)));
         if (::geteuid() != 0) return;  // cannot give it away; the case is skipped below
         ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
     },
     "another user"},
    {"writable by group or others",
     [](const TempFile& f, const std::string& journal) {
         test::WriteFileBytes(journal, EncodeJournal(HotJournal(f)));
         ASSERT_EQ(::chmod(journal.c_str(), 0666), 0);
     },
     "other users may write it"},
    {"a link to a whole journal",
     [](const TempFile& f, const std::string& journal) {
         const std::string real = f.Dir() + "/elsewhere";
         test::WriteFileBytes(real, EncodeJournal(HotJournal(f)));
         std::filesystem::create_symlink(real, journal);
     },
     "a link"},
    {"a FIFO", [](const TempFile&, const std::string& journal) { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); },
     "not a regular file"},
};

TEST(JournalTrustPosix, PlantedFilesAreLeftAloneWithTheReason) {
    for (const PlantedCase& c : kPlanted) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "owned by another user" && ::geteuid() != 0) continue;
        TempFile f(Counting(10000));
        const Bytes image = f.Bytes();
        const std::string journal = JournalPathOf(f.Path());
        c.plant(f, journal);
        struct stat planted {};
        ASSERT_EQ(::lstat(journal.c_str(), &planted), 0);
        const Recovery r = RecoverJournal(SystemFiles(), f.Path());
        EXPECT_EQ(r.outcome, Recovery::Outcome::NotApplied);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(f.Bytes(), image);
        struct stat after {};
        ASSERT_EQ(::lstat(journal.c_str(), &after), 0) << "the planted file was removed";
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
    }
}

// A journal of KELT's is private to the user: it holds bytes of the image.
TEST(JournalTrustPosix, TheJournalIsCreatedReadableByTheUserAlone) {
    TempFile f(Counting(10000));
    static std::string journal;
    static unsigned mode = 0;
    journal = JournalPathOf(f.Path());
    test::FaultyFiles files;
    const auto clean = CleanRun();
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].op == Op::Write && clean[i].name == "IMAGE.SMC") {
            files.Arm(i, test::FaultyFiles::Fault::Pause);
            break;
        }
    files.onPause = [] {
        struct stat st {};
        if (::stat(journal.c_str(), &st) == 0) mode = st.st_mode & 0777;
    };
    ImageFile file(f.Path(), files);
    ThreeSpanAction(file);
    EXPECT_EQ(mode, 0600u);
}

// The child holds the lock and stops between its journal and its first
// write to the image; the parent chooses the image meanwhile. It waits for
// the lock, then finds the child's action done and nothing to roll back.
TEST(JournalTrustPosix, ASecondProcessWaitsForTheWriterAndRollsNothingBack) {
    TempFile f(Counting(10000));
    const Bytes before = f.Bytes();
    const std::string journal = JournalPathOf(f.Path());
    const auto clean = CleanRun();
    std::size_t firstImageWrite = 0;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].op == Op::Write && clean[i].name == "IMAGE.SMC") {
            firstImageWrite = i;
            break;
        }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FaultyFiles files;
        files.Arm(firstImageWrite, test::FaultyFiles::Fault::Pause);
        files.pauseMs = 700;
        ImageFile file(f.Path(), files);
        try {
            ThreeSpanAction(file);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    // The child is between its journal and its write once the journal is there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(journal) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the child never wrote its journal";

    const auto start = std::chrono::steady_clock::now();
    const Recovery r = RecoverJournal(SystemFiles(), f.Path());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.outcome, Recovery::Outcome::NoJournal) << "a live journal was taken for a crash";
    EXPECT_GT(waited, std::chrono::milliseconds(300)) << "the second process did not wait for the lock";

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first process did not finish its action";
    EXPECT_EQ(f.Bytes(), After(before));
    EXPECT_FALSE(JournalLeft(f));
}

// A lock held longer than the wait: the action stops with the message and
// touches nothing; a journal under that lock is not hot.
TEST(JournalTrustPosix, AnImageLockedLongerThanTheWaitIsLeftAloneWithTheMessage) {
    TempFile f(Counting(10000), "TEST.SMC");
    const Bytes image = f.Bytes();
    SetLockWait(std::chrono::milliseconds(200));
    // Another opening of the file, as another process would hold it: these
    // locks belong to the opening, so one in this process conflicts too.
    const FileSystem::Handle other = SystemFiles().Open(f.Path(), FileSystem::Mode::ReadWrite);
    ASSERT_GE(other, 0);
    ASSERT_EQ(SystemFiles().TryLock(other, FileSystem::Lock::Exclusive), 0);
    test::WriteFileBytes(JournalPathOf(f.Path()), EncodeJournal(HotJournal(f)));
    auto expectBusy = [&](auto&& what) {
        try {
            what();
            ADD_FAILURE() << "the lock was not waited for";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("TEST.SMC is being written by another program; try again"), std::string::npos)
                << e.message();
        }
    };
    expectBusy([&] { RecoverJournal(SystemFiles(), f.Path()); });
    ImageFile file(f.Path());
    expectBusy([&] { (void)WithImage(file, [](RomImage& img) { return img.ReadByte(0); }); });
    EXPECT_TRUE(std::filesystem::exists(JournalPathOf(f.Path())));
    EXPECT_EQ(f.Bytes(), image);

    // A reader's shared lock lets other readers in, and keeps writers out.
    ASSERT_EQ(SystemFiles().TryLock(other, FileSystem::Lock::Shared), 0);
    std::filesystem::remove(JournalPathOf(f.Path()));
    EXPECT_EQ(WithImage(file, [](RomImage& img) { return img.ReadByte(7); }), image[7]);
    expectBusy([&] { WithImage(file, [](RomImage& img) { img.WriteByte(7, 0x99); }); });
    EXPECT_EQ(f.Bytes(), image);
    // Closing yet another handle of the file in this process keeps the lock.
    const FileSystem::Handle third = SystemFiles().Open(f.Path(), FileSystem::Mode::ReadOnly);
    ASSERT_GE(third, 0);
    SystemFiles().Close(third);
    expectBusy([&] { WithImage(file, [](RomImage& img) { img.WriteByte(7, 0x99); }); });
    SystemFiles().Close(other);
    WithImage(file, [](RomImage& img) { img.WriteByte(7, 0x99); });
    EXPECT_EQ(f.Bytes()[7], 0x99);
    SetLockWait(std::chrono::milliseconds(10'000));
}

// Another program writes a value the action is about to change, between the
// action's read and its write: nothing is written, the other value stays.
TEST(JournalTrustPosix, AnotherProgramsWriteDuringTheActionIsNeverReverted) {
    TempFile f(Counting(10000));
    ImageFile file(f.Path());
    try {
        WithImage(file, [&](RomImage& img) {
            (void)img.ReadRecord(100, 2);
            img.WriteWord(100, 0xBEEF);
            Bytes now = f.Bytes();
            now[101] = 0x42;  // the other program, in place
            f.Write(now);
        });
        ADD_FAILURE() << "the write was not refused";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("another program changed the image"), std::string::npos) << e.message();
    }
    Bytes expected = Counting(10000);
    expected[101] = 0x42;
    EXPECT_EQ(f.Bytes(), expected);
    EXPECT_FALSE(JournalLeft(f));
}

// Another program saves the image as most editors do, a new file renamed
// over the old one, during the action: before the write, nothing is
// written; after it, the action is not reported done.
TEST(JournalTrustPosix, AFileRenamedOverTheImageDuringTheActionIsNotReportedDone) {
    auto replace = [](const TempFile& f, std::uint8_t mark) {
        Bytes fresh = Counting(10000);
        fresh[0] = mark;
        test::WriteFileBytes(f.Path() + ".new", fresh);
        std::filesystem::rename(f.Path() + ".new", f.Path());
    };
    {
        TempFile f(Counting(10000));
        ImageFile file(f.Path());
        try {
            WithImage(file, [&](RomImage& img) {
                img.WriteByte(9000, 0x77);
                replace(f, 0x55);
            });
            ADD_FAILURE() << "the write was not refused";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("replaced"), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("nothing was written"), std::string::npos) << e.message();
        }
        EXPECT_EQ(f.Bytes()[0], 0x55);
        EXPECT_EQ(f.Bytes()[9000], Counting(10000)[9000]);
        EXPECT_FALSE(JournalLeft(f));
    }
    {
        // Replaced between the image's sync and the journal's removal.
        TempFile f(Counting(10000));
        static const TempFile* target = nullptr;
        target = &f;
        test::FaultyFiles files;
        const auto clean = CleanRun();
        std::size_t sync = 0;
        for (std::size_t i = 0; i < clean.size(); ++i)
            if (clean[i].op == Op::Sync && clean[i].name == "IMAGE.SMC") sync = i;
        files.Arm(sync, test::FaultyFiles::Fault::Pause);
        files.onPause = [] {
            Bytes fresh = Counting(10000);
            fresh[0] = 0x66;
            test::WriteFileBytes(target->Path() + ".new", fresh);
            std::filesystem::rename(target->Path() + ".new", target->Path());
        };
        ImageFile file(f.Path(), files);
        try {
            ThreeSpanAction(file);
            ADD_FAILURE() << "the action was reported done";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("no longer there"), std::string::npos) << e.message();
        }
        EXPECT_EQ(f.Bytes()[0], 0x66) << "the other program's file stays as it saved it";
        EXPECT_FALSE(JournalLeft(f));
    }
}

}  // namespace
}  // namespace kelt
