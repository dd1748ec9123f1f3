#pragma once
// A file in a fresh temp folder for the core tests, removed afterwards.
#include <cstdint>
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
