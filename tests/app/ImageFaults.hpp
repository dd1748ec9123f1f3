/*
 * Makes each Fault happen to a TempImage's file on disk, then puts the file back. Apply saves the
 * image's bytes before it changes anything. State sums up what the path holds, so a test can
 * compare it before and after an action. Restore, which the destructor also calls, clears the
 * immutable flag, removes whatever now stands at the path and at path ".OLD", and writes the saved
 * bytes back. kFaults and FaultName let a value-parameterised suite run once per fault, under that
 * fault's name.
 */
#pragma once
// What can happen to the image between two user actions, done to the file
// for real, and undone again.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/Immutable.hpp"
#include "TestSupport.hpp"

namespace kelt::test {

enum class Fault { Deleted, Renamed, ReadOnly, TruncatedTo1MiB, TruncatedToZero, Folder, Fifo };

struct FaultCase {
    Fault fault;
    const char* name;
};

// Each name becomes the test-name suffix through FaultName, so it must contain only characters
// allowed in test names.
inline const FaultCase kFaults[] = {
    {Fault::Deleted, "Deleted"},
    {Fault::Renamed, "Renamed"},
    {Fault::ReadOnly, "ReadOnly"},
    {Fault::TruncatedTo1MiB, "TruncatedTo1MiB"},
    {Fault::TruncatedToZero, "TruncatedToZero"},
    {Fault::Folder, "Folder"},
    {Fault::Fifo, "Fifo"},
};

inline std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

class FaultyImage {
public:
    // image_ is a reference, so the TempImage must outlive this object.
    explicit FaultyImage(const TempImage& image) : image_(image), path_(image.PathStd()) {}
    // Restoring in the destructor puts the file back even when an assertion or a skip leaves the
    // test early.
    ~FaultyImage() { Restore(); }

    // Does the fault; false when this machine cannot do it (then skip).
    bool Apply(Fault f) {
        namespace fs = std::filesystem;
        original_ = image_.Bytes();
        // This is set before the switch, so Restore also runs after a fault that failed partway or
        // could not be made.
        applied_ = true;
        switch (f) {
            case Fault::Deleted:
                fs::remove(path_);
                return true;
            case Fault::Renamed:
                fs::rename(path_, path_ + ".OLD");
                return true;
            case Fault::ReadOnly:
                ::chmod(path_.c_str(), 0444);
                // Root ignores permission bits, so 0444 alone would not stop a write. Under root
                // the immutable flag is used instead, and if setting it fails, Apply returns false
                // and the test skips.
                return ::geteuid() != 0 || SetImmutable(path_, true);
            case Fault::TruncatedTo1MiB:
                // 1 << 20 is 1,048,576 bytes.
                fs::resize_file(path_, 1 << 20);
                return true;
            case Fault::TruncatedToZero:
                fs::resize_file(path_, 0);
                return true;
            case Fault::Folder:
                fs::remove(path_);
                fs::create_directory(path_);
                return true;
            case Fault::Fifo:
                fs::remove(path_);
                return ::mkfifo(path_.c_str(), 0600) == 0;
        }
        // Reached only for a value outside the listed enumerators.
        return false;
    }

    // What the path holds now, to compare before and after an action.
    std::string State() const {
        namespace fs = std::filesystem;
        std::error_code ec;
        // symlink_status does not follow a link. With the error_code form, a missing path sets ec
        // instead of throwing.
        const auto st = fs::symlink_status(path_, ec);
        if (ec || !fs::exists(st)) return "missing";
        if (fs::is_directory(st)) return "folder";
        if (fs::is_fifo(st)) return "fifo";
        // A regular file is summed up as its size and a std::hash of its bytes, so most changes to
        // its contents show as a different string.
        const auto b = image_.Bytes();
        return "file:" + std::to_string(b.size()) + ":" +
               std::to_string(std::hash<std::string>{}(std::string(b.begin(), b.end())));
    }

    void Restore() {
        // Restore does nothing after an earlier Restore, so the destructor does not rewrite the
        // file a second time.
        if (!applied_) return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // An immutable file cannot be removed or written, so the flag must be cleared before the
        // removals and the write.
        SetImmutable(path_, false);
        fs::remove_all(path_ + ".OLD", ec);
        // remove_all also deletes the folder left by Fault::Folder. The ec overloads ignore a path
        // that no longer exists.
        fs::remove_all(path_, ec);
        image_.Write(original_);
        applied_ = false;
    }

private:
    const TempImage& image_;
    std::string path_;
    std::vector<std::uint8_t> original_;
    bool applied_ = false;
};

}  // namespace kelt::test
