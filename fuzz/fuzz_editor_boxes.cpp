// The clamp, collect and write steps of the editor on arbitrary box texts:
// every clamped box ends within its bound, and the write changes no byte of
// the image outside the shown species' record and the settings.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DemoImage.hpp"
#include "FuzzFile.hpp"
#include "core/image/HexText.hpp"
#include "core/image/RomImage.hpp"
#include "core/species/EditorCycle.hpp"

namespace {

// Keeps the box texts in two arrays, one per BoxKind, so the clamp, collect and write steps run on
// them without any widgets; at() throws on an index outside its array instead of reading past it.
class Boxes : public kelt::EditorBoxView {
public:
    std::array<std::string, kelt::kPropBoxCount> prop;
    std::array<std::string, kelt::kStatsBoxCount> stats;
    std::string BoxText(kelt::BoxRef b) const override {
        return b.kind == kelt::BoxKind::Prop ? prop.at(static_cast<std::size_t>(b.index))
                                             : stats.at(static_cast<std::size_t>(b.index));
    }
    void SetBoxText(kelt::BoxRef b, const std::string& t) override {
        (b.kind == kelt::BoxKind::Prop ? prop.at(static_cast<std::size_t>(b.index))
                                       : stats.at(static_cast<std::size_t>(b.index))) = t;
    }
};

const std::vector<std::uint8_t>& Demo() {
    static const auto img = kelt::demo::BuildDemoImage();
    return img;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt;
    if (size < 1) return 0;
    // Any first byte gives a species in range, because the value is taken modulo kSpeciesCount.
    const int species = data[0] % kSpeciesCount;
    Boxes boxes;
    // The rest of the input is the 18 box texts, separated by '|'.
    std::size_t box = 0;
    std::string current;
    // The loop runs to i == size so the last text is stored even with no closing '|'. For example,
    // a species byte followed by "ab|c" gives prop[0] = "ab" and prop[1] = "c". Texts past the
    // last box are counted and dropped, and boxes not reached stay empty.
    for (std::size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '|') {
            if (box < kPropBoxCount)
                boxes.prop[box] = current;
            else if (box < kPropBoxCount + kStatsBoxCount)
                boxes.stats[box - kPropBoxCount] = current;
            ++box;
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    // After clamping, every prop box must read at most 65535, and each stats box that has a bound
    // must read at most that bound. An abort is how the fuzzer is told of a failure.
    ClampEditorBoxes(boxes);
    for (const auto& t : boxes.prop)
        if (TextNumber(t) > 65535) std::abort();
    for (int b = 0; b < kStatsBoxCount; ++b) {
        const int bound = StatsBoxes()[static_cast<std::size_t>(b)].clamp;
        if (bound != kNoClamp && TextNumber(boxes.stats[static_cast<std::size_t>(b)]) > bound) std::abort();
    }
    EditorValues values;
    CollectEditorValues(boxes, species, values);

    const auto& demo = Demo();
    // The scratch file is reset to the demo image on every run, so each write is compared against
    // the same bytes.
    fuzz::WriteWhole(demo);
    const auto offsets = SpeciesOffsetTable();
    RomImage img(fuzz::ScratchPath());
    WriteEditorValues(img, offsets, species, values);
    // Close comes before ReadWhole so the writes made through img are in the file when it is
    // compared.
    img.Close();

    // The offsets that may change are the 8 bytes from the species' table offset and 2 bytes at
    // each game setting's offset.
    std::set<std::int64_t> allowed;
    for (int i = 0; i < 8; ++i) allowed.insert(offsets[static_cast<std::size_t>(species)] + i);
    for (const auto& s : GameSettings()) {
        allowed.insert(s.offset);
        allowed.insert(s.offset + 1);
    }
    const auto after = fuzz::ReadWhole();
    if (after.size() != demo.size()) std::abort();
    // The images are compared in 4096-byte blocks: a block that matches is skipped whole, and only
    // a differing block is checked byte by byte. The last block may be short; a 10000-byte image
    // gives blocks at 0, 4096 and 8192, the last with n = 1808.
    for (std::size_t i = 0; i < after.size(); i += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, after.size() - i);
        if (std::equal(after.begin() + static_cast<std::ptrdiff_t>(i),
                       after.begin() + static_cast<std::ptrdiff_t>(i + n),
                       demo.begin() + static_cast<std::ptrdiff_t>(i)))
            continue;
        for (std::size_t j = i; j < i + n; ++j)
            if (after[j] != demo[j] && !allowed.count(static_cast<std::int64_t>(j))) std::abort();
    }
    return 0;
}
