// A journal is applied only when it proves it belongs to the image as it is:
// each case plants a file at the journal's name beside a tiny image and
// looks at what recovery did to both files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JournalActions.hpp"

namespace kelt {
namespace {

using namespace test::journal;

constexpr std::int64_t kAt = 100;

Bytes ReadAll(const std::string& path) { return test::ReadFileBytes(path); }

void Plant(const std::string& path, const Bytes& bytes) { test::WriteFileBytes(path, bytes); }

FileInfo IdentityOf(const std::string& path) {
    FileInfo info;
    EXPECT_EQ(SystemFiles().StatPath(path, info, true), 0);
    return info;
}

// The journal of an action that wrote {0xEF, 0xBE} over the image's own
// bytes at kAt.
Journal JournalOf(const TempFile& f) {
    const Bytes image = f.Bytes();
    const FileInfo id = IdentityOf(f.Path());
    return Journal{id.device,
                   id.inode,
                   static_cast<std::int64_t>(image.size()),
                   {{kAt, {image[kAt], image[kAt + 1]}, {0xEF, 0xBE}}},
                   {},
                   -1,
                   {}};
}

// The journal of an action that wrote as JournalOf's and cut the image
// to kShrunk bytes.
constexpr std::int64_t kShrunk = 8000;
Journal ShrinkJournalOf(const TempFile& f) {
    Journal j = JournalOf(f);
    const Bytes image = f.Bytes();
    j.resizedTo = kShrunk;
    j.cut.assign(image.begin() + kShrunk, image.end());
    return j;
}

struct Case {
    const char* name;
    // Makes the image and the journal as the case has them; returns the
    // image's bytes before the action the journal is of.
    void (*plant)(TempFile& f);
    Recovery::Outcome outcome;
    const char* reason;  // part of the reason given, for a journal left alone
};

void WriteJournalFile(TempFile& f, const Journal& j) { Plant(JournalPathOf(f.Path()), EncodeJournal(j)); }

// The action got as far as writing the image: its bytes are the after ones.
void SetImageBytes(TempFile& f, std::uint8_t a, std::uint8_t b) {
    Bytes image = f.Bytes();
    image[kAt] = a;
    image[kAt + 1] = b;
    f.Write(image);  // the same file: written in place
}

const Case kCases[] = {
    {"hot, the image holding the after bytes",
     [](TempFile& f) {
         WriteJournalFile(f, JournalOf(f));
         SetImageBytes(f, 0xEF, 0xBE);
     },
     Recovery::Outcome::RolledBack, ""},
    {"a span mixing before and after bytes",
     [](TempFile& f) {
         WriteJournalFile(f, JournalOf(f));
         SetImageBytes(f, 0xEF, f.Bytes()[kAt + 1]);
     },
     Recovery::Outcome::RolledBack, ""},
    {"stale: an earlier copy put back over the image",
     [](TempFile& f) {
         WriteJournalFile(f, JournalOf(f));
         SetImageBytes(f, 0x11, 0x22);  // what the restore point held
     },
     Recovery::Outcome::NotApplied, "earlier state of the image; delete it if you restored a copy"},
    {"a span holding neither value",
     [](TempFile& f) {
         WriteJournalFile(f, JournalOf(f));
         SetImageBytes(f, 0xEF, 0x00);
     },
     Recovery::Outcome::NotApplied, "earlier state"},
    {"a journal for another inode",
     [](TempFile& f) {
         Journal j = JournalOf(f);
         j.inode += 1;
         WriteJournalFile(f, j);
         SetImageBytes(f, 0xEF, 0xBE);
     },
     Recovery::Outcome::NotApplied, "another file at this name"},
    {"the image copied back under a new inode",
     [](TempFile& f) {
         WriteJournalFile(f, JournalOf(f));
         const std::string copy = f.Path() + ".copy";
         Plant(copy, f.Bytes());
         std::filesystem::rename(copy, f.Path());
     },
     Recovery::Outcome::NotApplied, "delete it if you restored a copy"},
    {"a journal for another size",
     [](TempFile& f) {
         Journal j = JournalOf(f);
         j.imageSize = 20000;
         WriteJournalFile(f, j);
         SetImageBytes(f, 0xEF, 0xBE);
     },
     Recovery::Outcome::NotApplied, "20000 bytes"},
    {"a span past the image's end",
     [](TempFile& f) {
         Journal j = JournalOf(f);
         j.spans[0].offset = 9999;
         WriteJournalFile(f, j);
     },
     Recovery::Outcome::NotApplied, "earlier state"},
    // Journals of actions that give the image another size: the image may
    // be at the old size or the new one, and a shrink's bytes not cut yet
    // are those it read (or zeros, where a rollback had not written yet).
    {"a grow stopped at the new size",
     [](TempFile& f) {
         Journal j = JournalOf(f);
         j.resizedTo = 12000;
         WriteJournalFile(f, j);
         SetImageBytes(f, 0xEF, 0xBE);
         Bytes image = f.Bytes();
         image.resize(12000, 0);
         f.Write(image);
     },
     Recovery::Outcome::RolledBack, ""},
    {"a shrink stopped at the new size",
     [](TempFile& f) {
         WriteJournalFile(f, ShrinkJournalOf(f));
         SetImageBytes(f, 0xEF, 0xBE);
         Bytes image = f.Bytes();
         image.resize(kShrunk);
         f.Write(image);
     },
     Recovery::Outcome::RolledBack, ""},
    {"a shrink's rollback stopped with zeros where it cut",
     [](TempFile& f) {
         WriteJournalFile(f, ShrinkJournalOf(f));
         Bytes image = f.Bytes();
         std::fill(image.begin() + kShrunk + 10, image.end(), 0);
         f.Write(image);
     },
     Recovery::Outcome::RolledBack, ""},
    {"a resizing journal, the image at neither size",
     [](TempFile& f) {
         Journal j = JournalOf(f);
         j.resizedTo = 12000;
         WriteJournalFile(f, j);
         Bytes image = f.Bytes();
         image.resize(11000, 0);
         f.Write(image);
     },
     Recovery::Outcome::NotApplied, "becoming 12000, and IMAGE.SMC is 11000"},
    {"a shrink whose bytes to cut were changed since",
     [](TempFile& f) {
         WriteJournalFile(f, ShrinkJournalOf(f));
         Bytes image = f.Bytes();
         image[kShrunk + 500] ^= 0xFF;
         f.Write(image);
     },
     Recovery::Outcome::NotApplied, "earlier state"},
    {"a file without the magic",
     [](TempFile& f) {
         Plant(JournalPathOf(f.Path()), {'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'});
     },
     Recovery::Outcome::NotAJournal, ""},
    {"a torn journal of KELT's own",
     [](TempFile& f) {
         Bytes j = EncodeJournal(JournalOf(f));
         j.resize(j.size() - 3);
         Plant(JournalPathOf(f.Path()), j);
     },
     Recovery::Outcome::TornRemoved, ""},
};

class JournalTrust : public ::testing::TestWithParam<Case> {};

TEST_P(JournalTrust, AppliedOnlyWhenItProvesItBelongs) {
    const Case& c = GetParam();
    TempFile f(Counting(10000));
    const Bytes original = f.Bytes();
    c.plant(f);
    const Bytes imageBefore = f.Bytes();
    const std::string journalPath = JournalPathOf(f.Path());
    const Bytes journalBefore = ReadAll(journalPath);

    const Recovery r = RecoverJournal(SystemFiles(), f.Path());
    EXPECT_EQ(r.outcome, c.outcome) << r.reason;
    switch (c.outcome) {
        case Recovery::Outcome::RolledBack:
            EXPECT_EQ(f.Bytes(), original);
            EXPECT_FALSE(std::filesystem::exists(journalPath));
            break;
        case Recovery::Outcome::TornRemoved:
            EXPECT_EQ(f.Bytes(), imageBefore);
            EXPECT_FALSE(std::filesystem::exists(journalPath));
            break;
        default:
            EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
            EXPECT_EQ(f.Bytes(), imageBefore);
            EXPECT_EQ(ReadAll(journalPath), journalBefore);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, JournalTrust, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
});

// A journal left alone, or the user's own file at its name: the image is
// still read (with the reason given), and every writing action refuses,
// naming the file.
TEST(JournalTrustAfter, ReadingGoesOnAndWritingRefusesWhileAFileStaysBesideTheImage) {
    for (const Case& c : kCases) {
        if (c.outcome != Recovery::Outcome::NotApplied && c.outcome != Recovery::Outcome::NotAJournal) continue;
        SCOPED_TRACE(c.name);
        TempFile f(Counting(10000));
        c.plant(f);
        const Bytes image = f.Bytes();
        ImageFile file(f.Path());
        EXPECT_TRUE(RecoverJournal(SystemFiles(), f.Path()).Blocks());
        EXPECT_EQ(WithImage(file, [](RomImage& img) { return img.ReadByte(5); }), image[5]);
        try {
            WithImage(file, [](RomImage& img) { img.WriteByte(5, static_cast<std::uint8_t>(img.ReadByte(5) + 1)); });
            ADD_FAILURE() << "the write was not refused";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("IMAGE.SMC-journal"), std::string::npos) << e.message();
        }
        EXPECT_EQ(f.Bytes(), image);
        EXPECT_TRUE(std::filesystem::exists(JournalPathOf(f.Path())));
    }
}

// The journal a real action writes holds the image's identity, its size,
// and the bytes before and after each span.
TEST(JournalTrustAfter, AnActionsJournalHoldsIdentitySizeAndBothSidesOfEverySpan) {
    TempFile f(Counting(10000));
    const Bytes before = f.Bytes();
    test::FaultyFiles files;
    Bytes journalBytes;
    files.pauseMs = 0;
    // Read the journal at the image's first write, while it is there.
    ImageFile file(f.Path(), files);
    const auto clean = CleanRun();
    std::size_t firstImageWrite = 0;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].op == Op::Write && clean[i].name == "IMAGE.SMC") {
            firstImageWrite = i;
            break;
        }
    static std::string journalPath;
    static Bytes* seen = nullptr;
    journalPath = JournalPathOf(f.Path());
    seen = &journalBytes;
    files.onPause = [] { *seen = test::ReadFileBytes(journalPath); };
    files.Arm(firstImageWrite, test::FaultyFiles::Fault::Pause);
    ThreeSpanAction(file);
    const std::optional<Journal> j = DecodeJournal(journalBytes);
    ASSERT_TRUE(j.has_value());
    const FileInfo id = IdentityOf(f.Path());
    EXPECT_EQ(j->device, id.device);
    EXPECT_EQ(j->inode, id.inode);
    EXPECT_EQ(j->imageSize, 10000);
    const Bytes after = After(before);
    ASSERT_EQ(j->spans.size(), 3u);
    for (const JournalSpan& s : j->spans) {
        ASSERT_EQ(s.before.size(), s.after.size());
        for (std::size_t i = 0; i < s.before.size(); ++i) {
            EXPECT_EQ(s.before[i], before[static_cast<std::size_t>(s.offset) + i]);
            EXPECT_EQ(s.after[i], after[static_cast<std::size_t>(s.offset) + i]);
        }
    }
}

}  // namespace
}  // namespace kelt
