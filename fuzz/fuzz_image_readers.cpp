// The population reader, the door scan and the intro text reader on
// arbitrary, often short, image files: each either reads or fails with an
// ImageError; nothing crashes, nothing else is thrown, nothing is written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.hpp"
#include "core/image/RomImage.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/DoorTable.hpp"
#include "core/mapper/Population.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt;
    if (size < 4) return 0;
    // The first bytes choose the file's length (up to just past the door
    // table) and the population offset; the rest is the content.
    const std::size_t length =
        (static_cast<std::size_t>(data[0]) << 9 | static_cast<std::size_t>(data[1]) << 1) % 0x1B100;
    const std::int32_t p = static_cast<std::int32_t>((data[2] << 8 | data[3]) * 2) - 8;
    fuzz::WriteScratch(data + 4, size - 4, length);
    const auto before = fuzz::ReadScratch();
    try {
        RomImage img(fuzz::ScratchPath());
        const PopulationView view = ReadPopulation(img, p);
        if (view.endRow < 0 || view.endRow > kPopulationRows) std::abort();
        img.Close();
    } catch (const ImageError&) {
    }
    try {
        RomImage img(fuzz::ScratchPath());
        const auto lines = ReadDoorList(img);
        if (lines.size() != static_cast<std::size_t>(kDoorLineCount)) std::abort();
        // Each line holds the file's 8 bytes at its position less one.
        for (const DoorEntry& e : lines) {
            const auto at = static_cast<std::size_t>(e.position - 1);
            if (e.position < 1 || at + e.bytes.size() > before.size() ||
                !std::equal(e.bytes.begin(), e.bytes.end(), before.begin() + static_cast<std::ptrdiff_t>(at)))
                std::abort();
        }
        img.Close();
    } catch (const ImageError&) {
    }
    try {
        ImageFile scratch(fuzz::ScratchPath());
        (void)ReadIntroRegion(scratch, static_cast<std::int32_t>(length / 3));
    } catch (const ImageError&) {
    }
    if (fuzz::ReadScratch() != before) std::abort();
    return 0;
}
