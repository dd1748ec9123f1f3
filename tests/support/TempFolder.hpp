#pragma once
// A fresh folder in the system's temp folder, removed with all it holds when
// the object goes, and whole-file reads and writes. Standard C++ only, so the
// core, command-line and window tests, the benchmarks and the fuzz targets
// all make their temporary images the same way, on every system.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelt::test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "kelt") : path_(FreshFolder(prefix)) {}
    ~TempFolder() {
        // A test may have taken the folder's permissions away.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string FilePath(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    // A folder no one else has: made, not merely named, so that two tests
    // running at once never share one.
    static std::string FreshFolder(std::string_view prefix) {
        static std::mt19937_64 pick{std::random_device{}()};
        for (;;) {
            char name[32];
            std::snprintf(name, sizeof name, "-%012llx", static_cast<unsigned long long>(pick() & 0xFFFFFFFFFFFFull));
            const auto dir = std::filesystem::temp_directory_path() / (std::string(prefix) + name);
            if (std::filesystem::create_directory(dir)) return dir.string();
        }
    }

    std::string path_;
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kelt::test
