#pragma once
// A scratch image file for the fuzz targets: its size and bytes come from
// the fuzz input, so short files, odd sizes and every byte value are tried.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/TempFolder.hpp"

namespace kelt::fuzz {

inline const std::string& ScratchPath() {
    static const test::TempFolder folder("kelt-fuzz");
    static const std::string path = folder.FilePath("FUZZ.SMC");
    return path;
}

// size: how long the file is; the data is repeated to fill it.
inline void WriteScratch(const std::uint8_t* data, std::size_t n, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0xFF);
    for (std::size_t i = 0; n && i < size; ++i) bytes[i] = data[i % n];
    test::WriteFileBytes(ScratchPath(), bytes);
}

inline std::vector<std::uint8_t> ReadScratch() { return test::ReadFileBytes(ScratchPath()); }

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
