/*
 * Recovers any interrupted action first, then sizes the file with its offsets taken as written to
 * decide the copier header, stores that header in the file, and only then reads the cartridge
 * title and map mode through the header-aware image. The order matters: the title offsets are only
 * right once the header size is set.
 */
#include "core/image/ImageChoice.hpp"

#include <algorithm>
#include <cctype>

#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

std::string Printable(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    for (std::uint8_t b : bytes) s.push_back(b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.');
    return s;
}

bool StartsWithGameTitle(const std::string& title) {
    static const std::string kTitle = "super metroid";
    if (title.size() < kTitle.size()) return false;
    // Only the first 13 characters are compared, each title byte lowercased, so anything after
    // "super metroid" (such as a hack's suffix) still matches.
    return std::equal(kTitle.begin(), kTitle.end(), title.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

ImageCheck ChooseImage(ImageFile& file) {
    ImageCheck check;
    // Runs before the size is read, so a rolled-back action's original size is what gets measured.
    check.recovery = RecoverJournal(file.Files(), file.Path());

    // Taken as it is first, for its size alone.
    ImageFile asItIs(file.Path(), file.Files());
    // A fresh ImageFile keeps the default 512-byte header, so its shift is 0 and Size() is the raw
    // file length.
    RomImage probe(asItIs);
    check.size = probe.Size();
    probe.Close();
    // For example, 3,146,240 bytes gives 512 and 3,145,728 gives 0.
    check.headerSize = CopierHeaderSizeFor(check.size);
    if (check.headerSize < 0)
        throw NotAnImageOfTheGame(
            file.Path(), -1,
            "the file is " + std::to_string(check.size) +
                " bytes long, which is not the size of a Super Metroid image. KELT opens images of 3 to "
                "8 MiB: a whole number of 32,768-byte banks (no copier header, such as 3,145,728 bytes), "
                "or that and a 512-byte copier header (such as 3,146,240 bytes)");
    file.SetHeaderSize(check.headerSize);
    file.KeepRestorePoints();
    file.KeepHistory();

    // From here RomImage applies the chosen shift, so kInternalTitleAt 0x81C0 reads file offset
    // 0x7FC0 in an image without a header.
    RomImage image(file);
    check.title = Printable(image.ReadRecord(kInternalTitleAt, kInternalTitleLength));
    check.mapMode = image.ReadByte(kMapModeAt);
    image.Close();
    check.titleMatches = StartsWithGameTitle(check.title);
    check.mapModeMatches = check.mapMode == 0x20 || check.mapMode == 0x30;
    return check;
}

}  // namespace kelt
