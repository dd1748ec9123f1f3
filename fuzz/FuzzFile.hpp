#pragma once
// A scratch image file for the fuzz targets: its size and bytes come from
// the fuzz input, so short files, odd sizes and every byte value are tried.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelt::fuzz {

inline const std::string& ScratchPath() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelt-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(tmpl.data())) + "/FUZZ.SMC";
    }();
    return path;
}

// size: how long the file is; the data is repeated to fill it.
inline void WriteScratch(const std::uint8_t* data, std::size_t n, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0xFF);
    for (std::size_t i = 0; n && i < size; ++i) bytes[i] = data[i % n];
    std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadScratch() {
    std::ifstream in(ScratchPath(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Whole-file copies with one call each, for the targets that use a full image.
inline void WriteWhole(const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<std::uint8_t> ReadWhole() {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(ScratchPath()));
    std::FILE* f = std::fopen(ScratchPath().c_str(), "rb");
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(n);
    return bytes;
}

}  // namespace kelt::fuzz
