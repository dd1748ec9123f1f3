#pragma once
// What the restore-point tests share: an image of the right size, and one
// run of the program writing to it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/image/ImageChoice.hpp"
#include "core/image/RomImage.hpp"

namespace kelt::test {

// A small image of the right size: 3 MiB behind a copier header, mostly
// unused space as in the game.
inline std::vector<std::uint8_t> RestorePointImage() {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(kSmallestRom + 512), 0xFF);
    const std::string title = "Super Metroid        ";
    std::copy(title.begin(), title.end(), b.begin() + kInternalTitleAt);
    b[kMapModeAt] = 0x30;
    return b;
}

// One run: the image chosen, then each write a separate action.
struct OneRun {
    explicit OneRun(const std::string& path) : file(path) { ChooseImage(file); }
    void Write(std::int64_t offset, std::uint8_t value) {
        WithImage(file, [&](RomImage& img) { img.WriteByte(offset, value); });
    }
    ImageFile file;
};

}  // namespace kelt::test
