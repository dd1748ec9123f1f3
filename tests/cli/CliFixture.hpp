#pragma once
// The demo image in a temp folder, and what the tests read back: its bytes,
// its modification time and every file the folder holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../core/WindowlessBoxes.hpp"
#include "../core/TempFile.hpp"
#include "DemoImage.hpp"
#include "core/image/ImageChoice.hpp"
#include "cli/ImportDocument.hpp"
#include "core/species/EditorCycle.hpp"

namespace kelt::cli::test {

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class DemoFolder {
public:
    // unheadered: the usual dump, the same cartridge without the copier header.
    // roomHeaders false (the cases written before rooms had headers): the
    // demo laid out otherwise, every room on its Tag.
    explicit DemoFolder(bool unheadered = false, bool roomHeaders = false)
        : file_(Demo(unheadered, roomHeaders), "DEMO.SMC") {
        ChooseImage(file_.Image());  // as the windows and the commands do
        // An old time, so that any write would show in it.
        std::filesystem::last_write_time(file_.Path(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
        mtime_ = std::filesystem::last_write_time(file_.Path());
    }
    const std::string& Image() const { return file_.Path(); }
    // The image as the windows hold it, for doing what they do to it.
    ImageFile& File() { return file_.Image(); }
    std::string In(const std::string& name) const { return (std::filesystem::path(file_.Dir()) / name).string(); }
    std::vector<std::uint8_t> Bytes() const { return file_.Bytes(); }
    bool Untouched() const { return std::filesystem::last_write_time(file_.Path()) == mtime_; }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(file_.Dir()))
            names.insert(e.path().lexically_relative(file_.Dir()).string());
        return names;
    }

private:
    static std::vector<std::uint8_t> Demo(bool unheadered, bool roomHeaders) {
        auto b = roomHeaders ? demo::BuildDemoImage() : demo::BuildDemoImageWithoutRoomHeaders();
        if (unheadered) b.erase(b.begin(), b.begin() + 512);
        return b;
    }
    kelt::test::TempFile file_;
    std::filesystem::file_time_type mtime_;
};

using kelt::test::Boxes;

}  // namespace kelt::cli::test
