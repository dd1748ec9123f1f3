// The intro text codec on arbitrary region bytes and arbitrary texts: a
// region read and written back is unchanged, and a write only ever touches
// the two code bytes of a record inside the region.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/introtext/IntroText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt;
    std::vector<std::uint8_t> region(kIntroRegionSize, 0);
    for (std::size_t i = 0; size && i < region.size(); ++i) region[i] = data[i % size];

    // Read, then write what was read: nothing may change.
    const std::string shown = IntroTextOfRegion(region);
    std::vector<std::uint8_t> copy = region;
    WriteIntroTextToRegion(copy, RemoveLineBreaks(IntroUpperCase(shown)));
    if (copy != region) std::abort();

    // Any text: only bytes 1 and 2 of records may change, and the region keeps its size.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> written = region;
    const IntroWriteResult r = WriteIntroTextToRegion(written, RemoveLineBreaks(text));
    if (written.size() != region.size() || r.beyond < 0) std::abort();
    for (std::size_t i = 0; i < region.size(); ++i) {
        const std::size_t j = i % kIntroRecordSize;
        if (j != 1 && j != 2 && written[i] != region[i]) std::abort();
    }
    (void)IntroTextLength(text);
    (void)IntroTextFromBox(text);
    (void)IntroTextForBox(text);
    return 0;
}
