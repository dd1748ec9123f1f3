/*
 * Names a Save Text step by the intro pages whose records changed.
 */
#include "core/introtext/IntroStepName.hpp"

#include <algorithm>
#include <vector>

#include "core/image/HexText.hpp"
#include "core/introtext/IntroText.hpp"

namespace kelt {

std::string IntroTextStepName(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    const std::vector<bool> script = IntroScriptRecords(after);
    const auto size = static_cast<std::size_t>(kIntroRecordSize);
    const std::size_t records = std::min(before.size(), after.size()) / size;
    std::vector<int> pages;
    int page = 1;
    for (std::size_t r = 0; r < records; ++r) {
        // The page goes up before the record is compared, so a script record belongs to the page
        // it starts: with script records at 5 and 9, records 0-4 are page 1 and 5-8 page 2.
        if (r < script.size() && script[r]) ++page;
        const std::size_t at = r * size;
        if (std::equal(before.begin() + at, before.begin() + at + size, after.begin() + at)) continue;
        // Pages never go down, so skipping a repeat of the last one keeps the list ascending and
        // free of duplicates.
        if (pages.empty() || pages.back() != page) pages.push_back(page);
    }
    if (pages.empty()) return "Intro text";
    std::string list;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Every gap but the last gets a comma, as in "1, 2 and 4".
        if (i > 0) list += i + 1 == pages.size() ? " and " : ", ";
        list += DecimalText(pages[i]);
    }
    return (pages.size() == 1 ? "Intro text page " : "Intro text pages ") + list;
}

}  // namespace kelt
