#pragma once
// A file in a fresh temp folder for the core tests, removed afterwards.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "image/ImageFile.hpp"

namespace kelt::test {

// 0, 7, 14, ... (mod 256): a byte in the wrong place shows.
inline std::vector<std::uint8_t> CountingBytes(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "IMAGE.SMC") {
        dir_ = FreshFolder();
        path_ = (std::filesystem::path(dir_) / name).string();
        image_ = ImageFile(path_);
        Write(bytes);
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Dir() const { return dir_; }
    // The file as an image taken as it is, keeping its state between actions.
    ImageFile& Image() { return image_; }
    std::vector<std::uint8_t> Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    // A folder no one else has: made, not merely named, so that two tests
    // running at once never share one.
    static std::string FreshFolder() {
        static std::mt19937_64 pick{std::random_device{}()};
        for (;;) {
            char name[32];
            std::snprintf(name, sizeof name, "kelt-%012llx", static_cast<unsigned long long>(pick() & 0xFFFFFFFFFFFFull));
            const auto dir = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(dir)) return dir.string();
        }
    }

    std::string dir_, path_;
    ImageFile image_;
};

}  // namespace kelt::test
