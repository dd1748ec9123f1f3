// The history file and what only POSIX has: permission bits, links, and
// files of other users' reach.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFile.hpp"
#include "core/image/History.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Opens the image with history keeping turned on, so each write also records a step.
ImageFile Kept(const test::TempFile& f) {
    ImageFile file(f.Path());
    file.KeepHistory();
    return file;
}

void WriteOne(ImageFile& file) {
    WithImage(file, [](RomImage& img) { img.WriteByte(0x1000, 0x5A); });
}

// With the image at owner read and write only, the history file made by the first recorded write
// must have exactly those bits, with nothing added for group or others.
TEST(HistoryPosix, TheHistoryHasNoMorePermissionThanTheImage) {
    test::TempFile f(test::CountingBytes(20000));
    fs::permissions(f.Path(), fs::perms::owner_read | fs::perms::owner_write);
    ImageFile file = Kept(f);
    WriteOne(file);
    EXPECT_EQ(fs::status(HistoryPathOf(f.Path())).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A link at the history's name, a folder that is a link, and a history
// others may write are refused: nothing goes to the image, nothing through
// the link.
TEST(HistoryPosix, LinksAndFilesOthersMayWriteAreRefused) {
    struct Case {
        const char* what;
        void (*plant)(const test::TempFile& f);
        // A piece of the error message the case must produce.
        const char* says;
    };
    const Case cases[] = {
        {"a link at the history's name",
         [](const test::TempFile& f) {
             // The restore folder is made first so that the link can sit at the history's own
             // path; the link's four-byte target must keep its size, showing that nothing was
             // appended through it.
             fs::create_directory(RestoreFolderOf(f.Path()));
             test::WriteFileBytes(f.Dir() + "/target", {'k', 'e', 'e', 'p'});
             fs::create_symlink(f.Dir() + "/target", HistoryPathOf(f.Path()));
         },
         "is a link"},
        {"a folder that is a link",
         [](const test::TempFile& f) {
             fs::create_directory(f.Dir() + "/elsewhere");
             // Here the restore folder itself is a link to another folder, and that folder must
             // still be empty afterwards.
             fs::create_directory_symlink(f.Dir() + "/elsewhere", RestoreFolderOf(f.Path()));
         },
         "link"},
        {"a history others may write",
         [](const test::TempFile& f) {
             ImageFile file = Kept(f);
             WithImage(file, [](RomImage& img) { img.WriteByte(0x2000, 0x11); });
             // One write makes a real history, then others are given write permission on it.
             fs::permissions(HistoryPathOf(f.Path()), fs::perms::others_write, fs::perm_options::add);
         },
         "other users may write it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFile f(test::CountingBytes(20000));
        c.plant(f);
        const Bytes before = f.Bytes();
        ImageFile file = Kept(f);
        try {
            WriteOne(file);
            ADD_FAILURE() << "written";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find(c.says), std::string::npos) << e.message();
            // The search leaves out the first letter, so it matches both Nothing and nothing at
            // the start of the phrase.
            EXPECT_NE(e.message().find("othing was written"), std::string::npos) << e.message();
        }
        // The image keeps its bytes in every case.
        EXPECT_EQ(f.Bytes(), before);
        if (fs::exists(f.Dir() + "/target")) {
            EXPECT_EQ(test::ReadFileBytes(f.Dir() + "/target").size(), 4u);
        }
        if (fs::exists(f.Dir() + "/elsewhere")) {
            EXPECT_TRUE(fs::is_empty(f.Dir() + "/elsewhere"));
        }
    }
}

}  // namespace
}  // namespace kelt
