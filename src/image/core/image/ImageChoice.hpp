#pragma once
// Everything that happens once, when the user chooses an image: an action
// that a crash interrupted is undone, the kind of file is told from its size,
// and the cartridge's own header is read to see whether it is the game.
#include <cstdint>
#include <string>

#include "core/image/ImageError.hpp"
#include "core/image/ImageFile.hpp"
#include "core/image/Journal.hpp"

namespace kelt {

// The cartridge header's title and map mode, in the program's offsets (a
// headered file's 0x81C0; the cartridge's 0x7FC0).
inline constexpr std::int64_t kInternalTitleAt = 0x81C0;
inline constexpr int kInternalTitleLength = 21;
inline constexpr std::int64_t kMapModeAt = 0x81D5;

struct ImageCheck {
    Recovery recovery;
    std::int64_t size = 0;
    int headerSize = 0;
    std::string title;  // printable ASCII; other bytes as '.'
    int mapMode = 0;
    bool titleMatches = false;    // starts with "Super Metroid", in any case
    bool mapModeMatches = false;  // LoROM: 0x20 or 0x30
    bool LooksLikeTheGame() const { return titleMatches && mapModeMatches; }
};

// The refusal of a file whose size no image of the game has: the window
// says so under a heading of its own, not as a failure to read.
class NotAnImageOfTheGame : public ImageError {
public:
    using ImageError::ImageError;
};

// Undoes an interrupted action (Journal.hpp), decides the header from the
// size and stores it in file, and reads the cartridge header. Throws
// ImageError when a step fails, and NotAnImageOfTheGame when the size is of
// neither kind; the message then names the file, its size and the sizes
// accepted.
ImageCheck ChooseImage(ImageFile& file);

}  // namespace kelt
