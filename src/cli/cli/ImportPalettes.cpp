// The suits' colours, each made into the word Set Color writes.
#include "cli/ImportPlanner.hpp"

#include <array>

#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"

namespace kelt::cli::importer {

namespace {

void PlanColour(PlanContext& ctx, std::size_t suit, std::size_t i, const Json& c, const std::string& path) {
    if (!c.is_array() || c.size() != 3) Refuse(path, "a colour is [red, green, blue], each 0 to 31");
    std::array<std::int64_t, 3> v{};
    // Each channel is read with ctx.Whole and bounds 0 to 31. The comparison with the image's
    // current channels comes before the range test below, so a colour equal to the image's is no
    // change and returns without that test.
    for (std::size_t k = 0; k < 3; ++k) v[k] = ctx.Whole(c[k], PointerTo(path, k), 0, 31);
    const ColourChannels current = SplitColourWord(ctx.plan.before.suits[suit].colours[i]);
    if (v[0] == current.red && v[1] == current.green && v[2] == current.blue) return;
    for (std::size_t k = 0; k < 3; ++k)
        if (v[k] < 0 || v[k] > 31)
            Refuse(PointerTo(path, k),
                   Str(v[k]) + " is out of range: red, green and blue are 0 to 31, as the Palettes page's bars go");
    // The word "Set Color" makes of the page colour the bars give.
    const ColourChannels ch{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
    // Follows the same channels-to-word path WriteImport uses, so the planned word is the one
    // written.
    const int word = ColourWordOf(ChannelsToColour(ch));
    SuitState& after = ctx.plan.after.suits[suit];
    after.colours[i] = word;
    // Every place the colour is kept gets the one word.
    after.places[i].fill(word);
    ctx.Changed("colour " + Str(static_cast<std::int64_t>(suit)) + " " + Str(static_cast<std::int64_t>(i)), path);
}

}  // namespace

// Suit names from kSuitTable are the only allowed members. A missing suit is skipped, and a
// present one must list all kSuitColourCount colours in index order.
void PlanPalettes(PlanContext& ctx, const Json& palettes, const std::string& path) {
    ExpectObject(palettes, path, "the palettes");
    std::vector<std::string> suits;
    for (const SuitAddresses& s : kSuitTable) suits.emplace_back(s.name);
    OnlyMembers(palettes, path, suits);
    for (std::size_t s = 0; s < kSuitTable.size(); ++s) {
        if (!palettes.contains(suits[s])) continue;
        const std::string sp = PointerTo(path, suits[s]);
        const Json& colours = palettes[suits[s]];
        ExpectArray(colours, sp, "a suit's colours");
        if (colours.size() != kSuitColourCount)
            Refuse(sp,
                   "has " + Str(static_cast<std::int64_t>(colours.size())) + " colours, but a suit has 16, 0 to 15");
        for (std::size_t i = 0; i < kSuitColourCount; ++i) PlanColour(ctx, s, i, colours[i], PointerTo(sp, i));
    }
}

}  // namespace kelt::cli::importer
