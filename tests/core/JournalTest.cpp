// All or nothing: every failure and every crash during an action's writes
// leaves the image as it was before the action or, for a crash after the
// image was synced, as it is after it; never anything in between.
#include <gtest/gtest.h>

#include <filesystem>

#include "JournalActions.hpp"
#include "core/image/HistoryFile.hpp"

namespace kelt {
namespace {

using namespace test::journal;

// Shared lock at the open, exclusive before the journal; the path checked
// before the journal and after the sync; the folder synced after the
// journal is made and after it is removed.
TEST(Journal, ACleanRunJournalsSyncsWritesSyncsAndRemovesInThatOrder) {
    std::vector<std::string> seen;
    for (const auto& c : CleanRun())
        if (c.op != Op::Stat && c.op != Op::Read) seen.push_back(std::string(test::OpName(c.op)) + " " + c.name);
    ASSERT_GT(seen.size(), 8u);
    // The folder's name is the temp folder of that run.
    const std::string runFolder = seen[8];
    EXPECT_EQ(seen,
              (std::vector<std::string>{"open IMAGE.SMC", "lock IMAGE.SMC", "lock IMAGE.SMC", "statpath IMAGE.SMC",
                                        "open IMAGE.SMC-journal", "write IMAGE.SMC-journal", "sync IMAGE.SMC-journal",
                                        "close IMAGE.SMC-journal", runFolder, "write IMAGE.SMC", "write IMAGE.SMC",
                                        "write IMAGE.SMC", "sync IMAGE.SMC", "statpath IMAGE.SMC",
                                        "remove IMAGE.SMC-journal", runFolder, "close IMAGE.SMC"}));
    EXPECT_TRUE(runFolder.starts_with("syncfolder "));
}

// Every lock, every look at the image's name, every journal write, sync and
// close, every image write, the image sync, the journal's removal, the
// folder's syncs and the image's close, each with every kind of
// failure: the image is as it was (or, for the image's close after the
// sync, as the action left it), no journal stays, and the error names the
// image.
TEST(Journal, EveryFaultPointLeavesTheImageWholeAndNoJournal) {
    const auto clean = CleanRun();
    const FaultyFiles::Fault kinds[] = {FaultyFiles::Fault::Eio, FaultyFiles::Fault::Enospc,
                                        FaultyFiles::Fault::ShortThenEio};
    int cases = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const Op op = clean[i].op;
        if (op == Op::Open || op == Op::Stat || op == Op::Read) continue;
        for (const auto kind : kinds) {
            SCOPED_TRACE(::testing::Message() << "call " << i << " " << test::OpName(op) << " " << clean[i].name
                                              << " fault " << static_cast<int>(kind));
            TempFile f(Counting(10000));
            const Bytes before = f.Bytes();
            FaultyFiles files;
            files.Arm(i, kind);
            ImageFile file(f.Path(), files);
            const bool doneBeforeFault = op == Op::Close && clean[i].name == "IMAGE.SMC";
            if (doneBeforeFault) {
                EXPECT_NO_THROW(ThreeSpanAction(file)) << "the image was synced: the action is done";
                EXPECT_EQ(f.Bytes(), After(before));
            } else {
                try {
                    ThreeSpanAction(file);
                    ADD_FAILURE() << "the failure was not reported";
                } catch (const ImageError& e) {
                    EXPECT_NE(e.message().find("IMAGE.SMC"), std::string::npos) << e.message();
                }
                EXPECT_EQ(f.Bytes(), before);
            }
            EXPECT_FALSE(JournalLeft(f));
            ++cases;
        }
    }
    EXPECT_GE(cases, 3 * 10);
}

// The image cannot be written back either: the journal stays and says how
// to get the image back, and choosing the image again does.
TEST(Journal, WhenPuttingBackFailsTooTheJournalStaysAndIsRolledBackNextTime) {
    TempFile f(Counting(10000));
    const Bytes before = f.Bytes();
    // The image sync fails, and so does the first write of the put-back.
    const auto clean = CleanRun();
    std::size_t sync = 0;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].op == Op::Sync && clean[i].name == "IMAGE.SMC") sync = i;
    // A full disk that answers every write from the image's sync on with an error.
    test::DeadDisk full(sync);
    ImageFile file(f.Path(), full);
    try {
        ThreeSpanAction(file);
        ADD_FAILURE() << "the failure was not reported";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("IMAGE.SMC-journal"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("next chosen"), std::string::npos) << e.message();
    }
    ASSERT_TRUE(JournalLeft(f));
    EXPECT_EQ(f.Bytes(), After(before)) << "the writes themselves went through";

    // While the journal is there, no other action may write over it.
    ImageFile plain(f.Path());
    EXPECT_THROW(WithImage(plain, [](RomImage& img) { img.WriteByte(5, 1); }), ImageError);
    EXPECT_EQ(f.Bytes(), After(before));

    const Recovery r = RecoverJournal(SystemFiles(), f.Path());
    EXPECT_EQ(r.outcome, Recovery::Outcome::RolledBack);
    EXPECT_EQ(r.bytesRestored, 2 + 6 + 1);
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_FALSE(JournalLeft(f));
}

TEST(Journal, ATornJournalIsNeverAppliedAtAnyLength) {
    const Bytes original = Counting(10000);
    Journal j{1,  2,  10000, {{100, {9, 9}, {1, 1}}, {4093, {8, 8, 8, 8, 8, 8}, {1, 2, 3, 4, 5, 6}}, {9000, {7}, {0}}},
              {}, -1, {}};
    const Bytes whole = EncodeJournal(j);
    ASSERT_TRUE(DecodeJournal(whole).has_value());
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        TempFile f(original);
        {
            std::ofstream out(JournalPathOf(f.Path()), std::ios::binary);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(cut));
        }
        const Recovery r = RecoverJournal(SystemFiles(), f.Path());
        EXPECT_EQ(r.outcome, Recovery::Outcome::TornRemoved);
        EXPECT_EQ(f.Bytes(), original);
        EXPECT_FALSE(JournalLeft(f));
    }
    // A flipped bit anywhere is caught by the checksum as well.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        Bytes bad = whole;
        bad[at] ^= 0x10;
        EXPECT_FALSE(DecodeJournal(bad).has_value()) << at;
    }
}

// The journal of an action that gives the image another size: the size it
// leaves and the bytes it cuts come back as written, the history's place
// too (none for a grow that records nothing); cut short at any length it
// is torn, and one whose cut does not match its sizes, or whose new size is
// the old one, is no journal of KELT's at all, however good its checksum.
TEST(Journal, AJournalThatResizesTheImageRoundTripsAndAMalformedOneIsRefused) {
    const Journal grow{1, 2, 10000, {{100, {9, 9}, {1, 1}}}, {}, 12000, {}};
    const Journal shrink{
        3, 4, 10000, {{100, {9, 9}, {1, 1}}, {6999, {8}, {0}}}, {4242, 96, 0xDEADBEEF}, 7000, Counting(3000)};
    for (const Journal& j : {grow, shrink}) {
        SCOPED_TRACE(j.resizedTo);
        const Bytes bytes = EncodeJournal(j);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KELTJRN4");
        EXPECT_TRUE(StartsLikeJournal(bytes));
        const auto back = DecodeJournal(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->device, j.device);
        EXPECT_EQ(back->inode, j.inode);
        EXPECT_EQ(back->imageSize, j.imageSize);
        EXPECT_EQ(back->resizedTo, j.resizedTo);
        EXPECT_EQ(back->cut, j.cut);
        EXPECT_EQ(back->history.at, j.history.at);
        EXPECT_EQ(back->history.length, j.history.length);
        EXPECT_EQ(back->history.crc, j.history.crc);
        ASSERT_EQ(back->spans.size(), j.spans.size());
        for (std::size_t i = 0; i < j.spans.size(); ++i) {
            EXPECT_EQ(back->spans[i].offset, j.spans[i].offset);
            EXPECT_EQ(back->spans[i].before, j.spans[i].before);
            EXPECT_EQ(back->spans[i].after, j.spans[i].after);
        }
        for (std::size_t cut = 0; cut < bytes.size(); ++cut)
            ASSERT_FALSE(DecodeJournal(std::span(bytes).first(cut))) << cut;
    }

    // With its checksum made to hold again, as a journal written that way would.
    auto sealed = [](Bytes b) {
        b.resize(b.size() - 4);
        const std::uint32_t crc = HistoryCrc(b);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        return b;
    };
    Journal shortCut = shrink;
    shortCut.cut.pop_back();
    Journal longCut = shrink;
    longCut.cut.push_back(0);
    Journal growCut = grow;
    growCut.cut = {0};
    for (const Journal& j : {shortCut, longCut, growCut}) EXPECT_FALSE(DecodeJournal(EncodeJournal(j))) << j.cut.size();
    // resizedTo (after magic, device, inode, image size) set to another
    // size, then to the image size.
    auto resizedTo = [&](std::uint64_t size) {
        Bytes b = EncodeJournal(grow);
        for (int i = 0; i < 8; ++i) b[32 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        return DecodeJournal(sealed(b));
    };
    ASSERT_TRUE(resizedTo(12001));
    EXPECT_EQ(resizedTo(12001)->resizedTo, 12001);
    EXPECT_FALSE(resizedTo(10000));
}

// Another program cuts the image short while an action runs: a write past
// its new end would grow it again, so nothing is written.
TEST(Journal, AFileCutShortDuringTheActionIsNotGrown) {
    TempFile f(Counting(10000));
    RomImage img(f.Image());
    img.WriteByte(9000, 0x77);
    std::filesystem::resize_file(f.Path(), 5000);
    try {
        img.Close();
        ADD_FAILURE() << "the write past the new end was not refused";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("cut short"), std::string::npos) << e.message();
    }
    EXPECT_EQ(std::filesystem::file_size(f.Path()), 5000u);
    EXPECT_FALSE(JournalLeft(f));
}

TEST(Journal, ReadingActionsTakeNoJournalAndNoSync) {
    TempFile f(Counting(10000));
    FaultyFiles files;
    ImageFile file(f.Path(), files);
    (void)WithImage(file, [](RomImage& img) { return img.ReadRecord(0, 100); });
    for (const auto& c : files.calls) {
        EXPECT_NE(c.op, Op::Sync);
        EXPECT_EQ(c.name, "IMAGE.SMC");
    }
}

}  // namespace
}  // namespace kelt
