#pragma once
// A file in a fresh temp folder for the core tests, removed afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempFolder.hpp"
#include "core/image/ImageFile.hpp"

namespace kelt::test {

// 0, 7, 14, ... (mod 256): a byte in the wrong place shows.
inline std::vector<std::uint8_t> CountingBytes(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

// Whether a whole-file write left its temporary file (".NAME.kelt-*.tmp")
// beside path.
inline bool TemporaryFileBeside(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string prefix = "." + p.filename().string() + ".kelt-";
    for (const auto& entry : std::filesystem::directory_iterator(p.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp")) return true;
    }
    return false;
}

class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "IMAGE.SMC")
        : path_(dir_.FilePath(name)), image_(path_) {
        Write(bytes);
    }

    const std::string& Path() const { return path_; }
    const std::string& Dir() const { return dir_.Path(); }
    // The file as an image taken as it is, keeping its state between actions.
    ImageFile& Image() { return image_; }
    std::vector<std::uint8_t> Bytes() const { return ReadFileBytes(path_); }
    void Write(const std::vector<std::uint8_t>& bytes) const { WriteFileBytes(path_, bytes); }

private:
    TempFolder dir_;
    std::string path_;
    ImageFile image_;
};

}  // namespace kelt::test
