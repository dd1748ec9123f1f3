/*
 * Looks up a suit's four further loading copies by its copy address in a fixed three-entry table
 * whose keys match kSuitTable's copy addresses.
 */
#include "core/palette/SuitLoadingCopies.hpp"

namespace kelt {
namespace {

struct Copies {
    std::int32_t copyAddress;
    std::array<std::int32_t, kSuitFurtherCopies> further;
};

constexpr std::array<Copies, 3> kCopies{{
    {0x6DEA4, {0x6DD6B, 0x6DDBA, 0x6DE09, 0x6DE58}},  // Power
    {0x6E00A, {0x6DED1, 0x6DF20, 0x6DF6F, 0x6DFBE}},  // Varia
    {0x6E170, {0x6E037, 0x6E086, 0x6E0D5, 0x6E124}},  // Gravity
}};

}  // namespace

// Any other address gives nullopt, and the palette writer then writes only the copy at the copy
// address.
std::optional<std::array<std::int32_t, kSuitFurtherCopies>> SuitFurtherCopies(std::int32_t copyAddress) {
    for (const Copies& c : kCopies)
        if (c.copyAddress == copyAddress) return c.further;
    return std::nullopt;
}

}  // namespace kelt
