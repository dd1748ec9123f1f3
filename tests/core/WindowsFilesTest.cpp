// The Windows file layer: other programs that hold the image keep working
// beside KELT and KELT beside them (share modes), names are UTF-8 in the
// program and UTF-16 on the disk, and errors come back as the numbers the
// callers test, in the system's own words. Built for Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

using test::CountingBytes;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;

// Converts in two passes: the first call, with no buffer, returns the UTF-16 length and the second
// fills a string of that length; an empty or unconvertible input gives 0 and so an empty string.
std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// Another program's handle on a file, opened as that program would.
class OtherProgram {
public:
    // error_ is declared after h_, so it is initialized after CreateFileW and reads its
    // GetLastError before any later call can overwrite it; OPEN_EXISTING makes a missing file fail
    // instead of being created.
    OtherProgram(const std::string& path, DWORD access, DWORD share)
        : h_(CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(h_ == INVALID_HANDLE_VALUE ? GetLastError() : 0) {}
    ~OtherProgram() {
        if (Holds()) CloseHandle(h_);
    }
    // Not copyable, so the handle is closed exactly once, by the destructor.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Holds() const { return h_ != INVALID_HANDLE_VALUE; }
    DWORD Error() const { return error_; }
    // A positional read: the OVERLAPPED offset picks the position on this synchronous handle; a
    // failed read gives an empty vector and a short one is cut to the bytes got.
    Bytes Read(std::int64_t at, DWORD n) const {
        Bytes b(n);
        OVERLAPPED ov{};
        ov.Offset = static_cast<DWORD>(at);
        DWORD got = 0;
        if (!ReadFile(h_, b.data(), n, &got, &ov)) got = 0;
        b.resize(got);
        return b;
    }
    bool Write(std::int64_t at, const Bytes& b) const {
        OVERLAPPED ov{};
        ov.Offset = static_cast<DWORD>(at);
        DWORD put = 0;
        return WriteFile(h_, b.data(), static_cast<DWORD>(b.size()), &put, &ov) && put == b.size();
    }

private:
    HANDLE h_;
    DWORD error_;
};

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

TEST(WindowsFiles, AnImageHeldOpenByAnotherProgramIsStillReadAndWritten) {
    TempFile f(CountingBytes(10000));
    // The emulator asks for reading and writing, so the action below goes through only if KELT's
    // own openings share both with it.
    OtherProgram emulator(f.Path(), kReadWrite, kShareReadWrite);
    ASSERT_TRUE(emulator.Holds()) << emulator.Error();

    ASSERT_TRUE(emulator.Write(10, {0x5A}));
    EXPECT_EQ(WithImage(f.Path(), [](RomImage& img) { return img.ReadByte(10); }), 0x5A) << "KELT reads its bytes";

    // A whole action, journal and sync included, while the other holds it.
    WithImage(f.Path(), [](RomImage& img) {
        img.WriteWord(100, 0xBEEF);
        img.WriteByte(9000, 0x77);
    });
    // 0xBEEF comes back as EF BE, so words are written low byte first.
    EXPECT_EQ(emulator.Read(100, 2), (Bytes{0xEF, 0xBE})) << "the other program reads KELT's bytes";
    EXPECT_EQ(emulator.Read(9000, 1), (Bytes{0x77}));
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
}

TEST(WindowsFiles, KeltsOwnOpeningLocksOutNoOtherReaderOrWriter) {
    TempFile f(CountingBytes(10000));
    const Bytes before = f.Bytes();
    {
        // In the middle of an action, with the image open for writing.
        RomImage img(f.Path());
        img.WriteByte(5, 0xAB);
        // Opening this reader while KELT's handle is open for writing succeeds only if KELT shares
        // reading; the editor below likewise needs it to share writing.
        const OtherProgram viewer(f.Path(), GENERIC_READ, kShareReadWrite);
        ASSERT_TRUE(viewer.Holds()) << "a reader is locked out: Windows error " << viewer.Error();
        // Byte 5 lies within these 16 bytes yet still reads as before: the action's write is not
        // in the file until Close.
        EXPECT_EQ(viewer.Read(0, 16), Bytes(before.begin(), before.begin() + 16));
        const OtherProgram editor(f.Path(), kReadWrite, kShareReadWrite);
        EXPECT_TRUE(editor.Holds()) << "a writer is locked out: Windows error " << editor.Error();
        // The journal beside the image is made and removed while they hold it.
        img.Close();
        EXPECT_EQ(viewer.Read(5, 1), (Bytes{0xAB}));
    }
    // Between actions KELT holds nothing, so even a program that shares
    // with no one gets the file.
    const OtherProgram alone(f.Path(), kReadWrite, 0);
    EXPECT_TRUE(alone.Holds()) << "Windows error " << alone.Error();
}

TEST(WindowsFiles, AnotherProgramMayRenameTheImageWhileKeltHoldsIt) {
    TempFile f(CountingBytes(64));
    FileSystem& files = SystemFiles();
    const FileSystem::Handle h = files.Open(f.Path(), FileSystem::Mode::ReadWrite);
    ASSERT_GE(h, 0);
    const std::string aside = f.Dir() + "\\ASIDE.SMC";
    // Windows renames an open file only when every handle on it shares delete access, so this
    // passes only if KELT's Open does.
    EXPECT_TRUE(MoveFileExW(Wide(f.Path()).c_str(), Wide(aside).c_str(), 0)) << GetLastError();
    // Closing still succeeds after the file the handle refers to has moved.
    EXPECT_EQ(files.Close(h), 0);
}

// The file as an action left it is the file the next action finds: the
// program's own write is never taken for another program's change.
TEST(WindowsFiles, AnActionsOwnWriteIsNoChangeByAnotherProgram) {
    TempFile f(CountingBytes(10000));
    ImageFile& file = f.Image();
    for (std::uint8_t value = 1; value <= 3; ++value) {
        // Each write action is followed by a read action, which is where a change by another
        // program would be noticed; none of the three may be counted.
        WithImage(file, [&](RomImage& img) { img.WriteByte(9000, value); });
        (void)WithImage(file, [](RomImage& img) { return img.ReadByte(9000); });
    }
    EXPECT_EQ(file.OutsideChanges(), 0u);
    {
        // The editor's handle closes at the end of this scope, before the next action opens the
        // image.
        const OtherProgram editor(f.Path(), kReadWrite, kShareReadWrite);
        ASSERT_TRUE(editor.Write(10, {0x5A}));
    }
    (void)WithImage(file, [](RomImage& img) { return img.ReadByte(10); });
    EXPECT_EQ(file.OutsideChanges(), 1u) << "another program's write is seen";
}

TEST(WindowsFiles, AProgramThatSharesWithNoOneStopsTheActionAndIsNamed) {
    TempFile f(CountingBytes(10000));
    const Bytes before = f.Bytes();
    {
        // Share mode 0 makes every other opening fail while this handle lives, so the action
        // cannot start.
        const OtherProgram exclusive(f.Path(), kReadWrite, 0);
        ASSERT_TRUE(exclusive.Holds());
        try {
            WithImage(f.Path(), [](RomImage& img) { img.WriteByte(5, 1); });
            ADD_FAILURE() << "the action went on";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("IMAGE.SMC"), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("Windows error 32"), std::string::npos) << e.message();
        }
    }
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
}

TEST(WindowsFiles, AReadOnlyFileCanBeReadButNotWritten) {
    TempFile f(CountingBytes(16));
    ASSERT_TRUE(SetFileAttributesW(Wide(f.Path()).c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine keeps the attribute as the file's POSIX mode, which root writes through.
    if (OtherProgram(f.Path(), kReadWrite, kShareReadWrite).Holds()) {
        SetFileAttributesW(Wide(f.Path()).c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets a read-only file be opened for writing (Wine run as root)";
    }
    {
        RomImage img(f.Path());
        EXPECT_EQ(img.ReadByte(1), 7);
        EXPECT_THROW(img.WriteByte(1, 0), ImageError);
        img.Close();
    }
    SetFileAttributesW(Wide(f.Path()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(f.Bytes(), CountingBytes(16));
}

TEST(WindowsFiles, NamesAreUtf8InTheProgramAndUtf16OnTheDisk) {
    TempFile f(CountingBytes(10000));
    const std::string name = "M\xC3\xA9troid \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC.SMC";  // Métroid ✓ 日本.SMC
    const std::string path = f.Dir() + "\\" + name;
    // TRUE makes the copy fail if the target already exists, so the test always works on a fresh
    // file.
    ASSERT_TRUE(CopyFileW(Wide(f.Path()).c_str(), Wide(path).c_str(), TRUE)) << GetLastError();

    WithImage(path, [](RomImage& img) { img.WriteByte(9000, 0x77); });
    EXPECT_EQ(WithImage(path, [](RomImage& img) { return img.ReadByte(9000); }), 0x77);
    EXPECT_EQ(NameOf(path), name);
    std::vector<std::string> names;
    // ListFolder must turn the UTF-16 names on the disk back into the same UTF-8 bytes for the
    // find below to match.
    ASSERT_EQ(SystemFiles().ListFolder(f.Dir(), names), 0);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "the name on the disk is the one chosen";
    // No journal named after the image is left in the folder after the two actions.
    EXPECT_EQ(std::find(names.begin(), names.end(), name + "-journal"), names.end());
}

TEST(WindowsFiles, ErrorsAreTheCallersNumbersInTheSystemsWords) {
    TempFile f(CountingBytes(64));
    FileSystem& files = SystemFiles();
    const std::string missing = f.Dir() + "\\NOPE.SMC";

    // Open reports failure as a negative errno value in place of a handle.
    const auto h = files.Open(missing, FileSystem::Mode::ReadOnly);
    EXPECT_EQ(h, -ENOENT);
    // ErrorText takes that same negative number and names the Windows code behind it, here the one
    // the missing file gave.
    EXPECT_NE(files.ErrorText(static_cast<int>(h)).find("Windows error 2)"), std::string::npos)
        << files.ErrorText(static_cast<int>(h));
    try {
        RomImage img(missing);
        ADD_FAILURE();
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("Windows error 2)"), std::string::npos) << e.message();
    }
    // A number no Windows call gave stays the C library's.
    EXPECT_EQ(files.ErrorText(-ENODATA), std::strerror(ENODATA));
    // A Windows error with no errno value carries its code.
    EXPECT_NE(files.ErrorText(-(kWindowsErrorBase + ERROR_NOT_READY)).find("Windows error 21)"), std::string::npos);

    // Each further call maps its Windows failure to the errno value a POSIX caller would test: an
    // existing file, an existing folder, a folder opened as a file, a missing file and a missing
    // folder.
    EXPECT_EQ(files.Open(f.Path(), FileSystem::Mode::CreateNew), -EEXIST);
    EXPECT_EQ(files.MakeFolder(f.Dir()), -EEXIST);
    EXPECT_EQ(files.Open(f.Dir(), FileSystem::Mode::ReadWrite), -EISDIR);
    EXPECT_EQ(files.Remove(missing), -ENOENT);
    std::vector<std::string> names;
    EXPECT_EQ(files.ListFolder(f.Dir() + "\\NOWHERE", names), -ENOENT);
    // Byte 0xFF is never valid in UTF-8, so the name cannot be converted and Open gives -EILSEQ.
    EXPECT_EQ(files.Open(f.Dir() + "\\BAD\xFF.SMC", FileSystem::Mode::ReadOnly), -EILSEQ);
    try {
        // The NUL device must be refused by the regular-file check, with that reason in the
        // message.
        RomImage img("NUL");
        ADD_FAILURE() << "the NUL device was taken for an image";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("not a regular file"), std::string::npos) << e.message();
    }
}

TEST(WindowsFiles, TheCallsDoWhatTheirPosixNamesSay) {
    TempFile f(CountingBytes(64));
    FileSystem& files = SystemFiles();
    const std::string folder = f.Dir() + "\\kelt-backups";
    ASSERT_EQ(files.MakeFolder(folder), 0);
    const std::string copy = folder + "/COPY.SMC";  // either separator
    const auto h = files.Open(copy, FileSystem::Mode::CreateNew);
    ASSERT_GE(h, 0);
    const Bytes b = CountingBytes(64);
    // WriteFully returns 0 once all 64 bytes are written at offset 0.
    EXPECT_EQ(WriteFully(files, h, b.data(), b.size(), 0), 0);
    EXPECT_EQ(files.Sync(h, false), 0);
    FileInfo info;
    EXPECT_EQ(files.Stat(h, info), 0);
    EXPECT_TRUE(info.regular);
    EXPECT_EQ(info.size, 64);
    EXPECT_EQ(files.Close(h), 0);

    const auto r = files.Open(copy, FileSystem::Mode::ReadOnly);
    ASSERT_GE(r, 0);
    std::uint8_t past[4];
    // ReadAt returns the count read: 0 at the end of the 64-byte file, and 2 when 4 are asked for
    // at offset 62.
    EXPECT_EQ(files.ReadAt(r, past, 4, 64), 0) << "at the end: no bytes, no error";
    EXPECT_EQ(files.ReadAt(r, past, 4, 62), 2);
    FileInfo again;
    EXPECT_EQ(files.Stat(r, again), 0);
    EXPECT_TRUE(SameFile(info, again));
    EXPECT_EQ(files.Close(r), 0);

    // Rename replaces a file that is there.
    EXPECT_EQ(files.Rename(copy, f.Path()), 0);
    EXPECT_EQ(f.Bytes(), b);
    EXPECT_EQ(files.SyncFolder(f.Dir()), 0);
    std::vector<std::string> names;
    EXPECT_EQ(files.ListFolder(folder, names), 0);
    // The rename moved the copy out, leaving the backup folder empty.
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(files.ListFolder(f.Dir(), names), 0);
    std::sort(names.begin(), names.end());
    // Sorted so the check does not depend on the listing's order; only the image and the folder
    // may remain.
    EXPECT_EQ(names, (std::vector<std::string>{"IMAGE.SMC", "kelt-backups"}));
    EXPECT_EQ(files.Remove(f.Path()), 0);
    EXPECT_FALSE(std::filesystem::exists(f.Path()));
}

// The folders made durable are the image's own and the restore points',
// whichever separator the path uses: never the current folder or a drive.
TEST(WindowsFiles, TheFoldersSyncedAreTheImagesWhateverTheSeparators) {
    TempFile f(CountingBytes(10000));
    std::uint8_t value = 0;
    // The same image named with a backslash and with a forward slash; each pass must sync the same
    // folder.
    for (const std::string& path : {f.Path(), f.Dir() + "/IMAGE.SMC"}) {
        // Unarmed, FaultyFiles serves here to record each call and the name it was given.
        test::FaultyFiles files;
        ImageFile file(path, files);
        // ++value writes 1 then 2, so the final check sees the second pass's write.
        WithImage(file, [&](RomImage& img) { img.WriteByte(5, ++value); });
        std::vector<std::string> synced;
        for (const auto& c : files.calls)
            if (c.op == test::FaultyFiles::Op::SyncFolder) synced.push_back(c.name);
        EXPECT_NE(std::find(synced.begin(), synced.end(), NameOf(f.Dir())), synced.end()) << path;
        for (const std::string& name : synced)
            EXPECT_TRUE(name == NameOf(f.Dir()) || name == kRestoreFolderName) << path << ": " << name;
    }
    EXPECT_EQ(f.Bytes()[5], 2);
}

// The lock as on Linux: two openings of the file conflict as two processes
// would; readers share; the image's bytes stay readable by others while
// KELT writes; identity is the file index, so a journal for another file is
// left alone.
TEST(WindowsFiles, TheImageLockAndTheJournalsIdentity) {
    TempFile f(CountingBytes(10000));
    FileSystem& fs = SystemFiles();
    const FileSystem::Handle a = fs.Open(f.Path(), FileSystem::Mode::ReadWrite);
    const FileSystem::Handle b = fs.Open(f.Path(), FileSystem::Mode::ReadWrite);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(fs.TryLock(a, FileSystem::Lock::Shared), 0);
    EXPECT_EQ(fs.TryLock(b, FileSystem::Lock::Shared), 0);
    // b cannot move to exclusive while a still holds its shared lock: TryLock gives -EAGAIN at
    // once.
    EXPECT_EQ(fs.TryLock(b, FileSystem::Lock::Exclusive), -EAGAIN);
    // Lock::None releases a's lock, so b may now take the exclusive one and a is then refused even
    // a shared one.
    EXPECT_EQ(fs.TryLock(a, FileSystem::Lock::None), 0);
    EXPECT_EQ(fs.TryLock(b, FileSystem::Lock::Exclusive), 0);
    EXPECT_EQ(fs.TryLock(a, FileSystem::Lock::Shared), -EAGAIN);
    std::uint8_t byte = 0;
    EXPECT_EQ(fs.ReadAt(a, &byte, 1, 7), 1) << "the bytes stay readable under the lock";
    EXPECT_EQ(byte, CountingBytes(10000)[7]);
    fs.Close(b);
    EXPECT_EQ(fs.TryLock(a, FileSystem::Lock::Exclusive), 0) << "closing the handle lets the lock go";
    fs.Close(a);

    FileInfo id;
    ASSERT_EQ(fs.StatPath(f.Path(), id, true), 0);
    // The file index fills the inode field here; a zero would not tell this file from another.
    EXPECT_NE(id.inode, 0u);
    const Bytes image = f.Bytes();
    // A journal naming the image's device but inode plus one belongs to another file, so recovery
    // must leave the image alone.
    Journal j{id.device, id.inode + 1, 10000, {{100, {image[100]}, {0xAA}}}, {}, -1, {}};
    test::WriteFileBytes(JournalPathOf(f.Path()), EncodeJournal(j));
    EXPECT_EQ(RecoverJournal(fs, f.Path()).outcome, Recovery::Outcome::NotApplied);
    j.inode = id.inode;
    test::WriteFileBytes(JournalPathOf(f.Path()), EncodeJournal(j));
    // With the matching inode the journal is rolled back; its entry lists the image's own byte at
    // offset 100, so the file afterwards must equal the copy taken before.
    EXPECT_EQ(RecoverJournal(fs, f.Path()).outcome, Recovery::Outcome::RolledBack);
    EXPECT_EQ(f.Bytes(), image);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
}

TEST(WindowsFiles, FolderAndNameOfWindowsPaths) {
    // Drive roots and a bare separator keep their separator, a drive-relative path keeps just the
    // drive, a UNC path's folder is the server and share, and a bare name's folder is ".".
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\roms\\DEMO.SMC", "C:\\roms", "DEMO.SMC"},
        {"C:/roms/DEMO.SMC", "C:/roms", "DEMO.SMC"},
        {"C:\\DEMO.SMC", "C:\\", "DEMO.SMC"},
        {"C:DEMO.SMC", "C:", "DEMO.SMC"},
        {"\\DEMO.SMC", "\\", "DEMO.SMC"},
        {"\\\\server\\share\\DEMO.SMC", "\\\\server\\share", "DEMO.SMC"},
        {"roms\\DEMO.SMC", "roms", "DEMO.SMC"},
        {"DEMO.SMC", ".", "DEMO.SMC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    }
}

}  // namespace
}  // namespace kelt
