// The mapper's key preview rule for typed characters.
#include <gtest/gtest.h>

#include <utility>

#include "core/boxtext/HexKeyFilter.hpp"

namespace kelt {
namespace {

TEST(MapperKeyFilter, PassesOnlyHexDigitsAndBackspace) {
    const std::pair<int, int> cases[] = {
        {'a', 'A'}, {'c', 'C'}, {'f', 'F'}, {'A', 'A'}, {'F', 'F'}, {'0', '0'}, {'9', '9'}, {8, 8},   {'g', 0},
        {'G', 0},   {' ', 0},   {13, 0},    {'`', 0},   {'/', 0},   {':', 0},   {'@', 0},   {127, 0},
    };
    for (auto [in, out] : cases) EXPECT_EQ(HexKeyFilter(in), out) << in;
}

}  // namespace
}  // namespace kelt
