// The room identifiers by room and the rooms by identifier.
#include <gtest/gtest.h>

#include <set>

#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

// Each room's id is a four-character string of upper-case hex digits, looked up by area and room
// index.
TEST(RoomIdTable, LooksUpKnownRooms) {
    const RoomIdTable ids;
    EXPECT_EQ(ids.Lookup(Crateria, 18), "F891");
    EXPECT_EQ(ids.Lookup(CeresLab, 0), "B5E0");
    EXPECT_EQ(ids.Lookup(CeresLab, 5), "45DF");
    EXPECT_EQ(ids.Lookup(Brinstar, 0), "21A5");
    EXPECT_EQ(ids.Lookup(Norfair, 75), "98B6");
}

TEST(RoomIdTable, EveryRoomHasADistinctIdThatLeadsBackToIt) {
    const RoomIdTable ids;
    std::set<std::string> seen;
    int assigned = 0;
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r, ++assigned) {
            const std::string& id = ids.Lookup(a, r);
            EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
            // insert reports false on a repeated id, so this fails on any duplicate.
            EXPECT_TRUE(seen.insert(id).second) << id;
            const auto found = ids.FindRoom(id);
            ASSERT_TRUE(found.has_value()) << id;
            EXPECT_EQ(found->area, a);
            EXPECT_EQ(found->room, r);
        }
    EXPECT_EQ(assigned, kRoomCount);
}

TEST(RoomIdTable, SearchFindsOnlyAssignedEntries) {
    const RoomIdTable ids;
    // Search gives an id's position in the table: 45DF is at 605 and 5C97 at 0.
    EXPECT_EQ(ids.Search("45DF"), 605);
    EXPECT_EQ(ids.Search("5C97"), 0);
    // Matching is exact, so lower case, a short or a long id, blanks, 0000 and FFFF are not found.
    for (const char* absent : {"0000", "FFFF", "    ", "45df", "45D", "45DF0"})
        EXPECT_EQ(ids.Search(absent), std::nullopt) << absent;
    // The unassigned entries hold no hex digits.
    for (int i : {33, 99, 153, 216, 355, 476, 519, 606, 610})
        EXPECT_EQ(ids.At(i).find_first_of("0123456789ABCDEF"), std::string::npos) << i;
}

}  // namespace
}  // namespace kelt
