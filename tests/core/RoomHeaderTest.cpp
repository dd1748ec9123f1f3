// Rooms find their enemy lists through their own headers, states and lists,
// and fall back to the map's offset, with the reason, where a header fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoImage.hpp"
#include "DemoRooms.hpp"
#include "TempFile.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomList.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

using test::TempFile;

const demo::DemoRoom* GameRoom(std::uint16_t header) {
    for (const demo::DemoRoom& r : demo::GameRooms())
        if (r.header == header) return &r;
    return nullptr;
}

// The list the room shows first by the game's data: the one its Tag names
// when one of its states uses it (the default first), else the default.
std::uint16_t ExpectedFirstList(const demo::DemoRoom& r, std::int32_t tag) {
    const auto tagList = ListAddressOfTag(tag);
    if (tagList && *tagList == r.defaultList) return r.defaultList;
    for (int c = 0; c < r.conditionCount; ++c)
        if (tagList && r.conditions[static_cast<std::size_t>(c)].list == *tagList)
            return r.conditions[static_cast<std::size_t>(c)].list;
    return r.defaultList;
}

RoomListRead Read(const std::string& path, int area, int room, std::optional<int> state = std::nullopt) {
    const RoomIdTable ids;
    return WithImage(path, [&](RomImage& i) { return ReadRoomList(i, ids, area, room, state); });
}

void PutWord(std::vector<std::uint8_t>& b, std::int64_t at, int v) {
    b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF);
    b[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(v >> 8);
}

TEST(RoomHeader, EveryRoomShapeEditsItsOwnList) {
    TempFile f(demo::BuildDemoImage());
    const RoomIdTable ids;
    int tagElsewhere = 0;
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) {
            SCOPED_TRACE(std::string(Area(a).caption) + " " + std::to_string(r));
            const RoomListRead list = Read(f.Path(), a, r);
            ASSERT_TRUE(list.FromHeader()) << list.read.reason;
            const demo::DemoRoom* game = GameRoom(list.read.header->address);
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(list.read.header->gameArea, game->gameArea);
            ASSERT_EQ(list.read.header->states.size(), static_cast<std::size_t>(game->conditionCount + 1));
            const std::int32_t tag = RoomShapeTable(a)[static_cast<std::size_t>(r)].populationOffset;
            const std::uint16_t expected = ExpectedFirstList(*game, tag);
            EXPECT_EQ(list.population, PopulationOffsetOfList(expected));
            EXPECT_EQ(list.read.header->states[static_cast<std::size_t>(list.state)].listAddress, expected);
            if (list.population != tag) ++tagElsewhere;
            // The rows end at the list's own end mark.
            const int length = list.read.header->states[static_cast<std::size_t>(list.state)].listLength;
            EXPECT_EQ(list.view.endRow, std::min(length, kPopulationRows));
        }
    // The Tags that reach another room's list, the middle of one, or none
    // (rooms.csv: 258 shapes, of which 146 + 17 reach one of their own lists,
    // and Brinstar 31 and 32 do too once their room ids are put right).
    EXPECT_EQ(tagElsewhere, 258 - 146 - 17 - 2);
}

TEST(RoomHeader, StatesAreNamedAndEachShowsItsOwnList) {
    TempFile f(demo::BuildDemoImage());
    const int landingSite = 18;  // $8F:91F8
    const RoomListRead first = Read(f.Path(), Crateria, landingSite);
    ASSERT_TRUE(first.FromHeader());
    std::vector<std::string> names;
    for (const RoomState& s : first.read.header->states) names.push_back(StateName(s));
    EXPECT_EQ(names, (std::vector<std::string>{"Time bomb set", "Power bombs", "Zebes awake", "Default"}));
    EXPECT_EQ(first.state, 3);
    EXPECT_EQ(first.population, PopulationOffsetOfList(0x883D));
    // Its other states that share the default's list, then other rooms.
    ASSERT_GE(first.alsoUsedBy.size(), 2u);
    EXPECT_EQ(ListUserText(first.alsoUsedBy[0]), "Crateria room 18 (Power bombs)");
    EXPECT_EQ(ListUserText(first.alsoUsedBy[1]), "Crateria room 18 (Zebes awake)");
    EXPECT_NE(RoomListNotice(first).find("also used by: Crateria room 18 (Power bombs)"), std::string::npos);

    const RoomListRead bomb = Read(f.Path(), Crateria, landingSite, 0);
    EXPECT_EQ(bomb.state, 0);
    EXPECT_EQ(bomb.population, PopulationOffsetOfList(0x8C0D));
    EXPECT_TRUE(bomb.alsoUsedBy.empty());
    EXPECT_EQ(RoomListNotice(bomb).find("also used by"), std::string::npos);

    // Kraid's room: its own list, not the middle of Amphitheatre's.
    const RoomListRead kraid = Read(f.Path(), Brinstar, 34);
    ASSERT_TRUE(kraid.FromHeader());
    EXPECT_EQ(kraid.read.header->address, 0xA59F);
    EXPECT_EQ(kraid.population, PopulationOffsetOfList(0x9EB5));
    EXPECT_NE(kraid.population, RoomShapeTable(Brinstar)[34].populationOffset);

    // Brinstar 31 and 32 are the rooms their shapes draw, whose lists their Tags name.
    EXPECT_EQ(Read(f.Path(), Brinstar, 31).population, RoomShapeTable(Brinstar)[31].populationOffset);
    EXPECT_EQ(Read(f.Path(), Brinstar, 32).population, RoomShapeTable(Brinstar)[32].populationOffset);
}

// Each check a header fails leaves the room on its Tag, saying why.
TEST(RoomHeader, AHeaderThatFailsACheckFallsBackToTheTag) {
    const auto demo = demo::BuildDemoImage();
    const int landingSite = 18;
    const std::int64_t header = Bank8FOffset(0x91F8);
    const std::int64_t defaultState = Bank8FOffset(0x9213);
    struct Case {
        const char* name;
        void (*spoil)(std::vector<std::uint8_t>&, std::int64_t header, std::int64_t defaultState);
        const char* reason;
    };
    const Case cases[] = {
        {"wrong area", [](auto& b, auto h, auto) { b[static_cast<std::size_t>(h + 1)] = 3; },
         "gives area 3, not 0 as its map"},
        {"unknown condition", [](auto& b, auto h, auto) { PutWord(b, h + 11 + 5, 0xE6A0); },
         "has the state condition code E6A0"},
        {"no default state",
         [](auto& b, auto h, auto) {
             for (int k = 0; k < 40; ++k) PutWord(b, h + 11 + 4 * k, 0xE669);
         },
         "do not end with the default state (E5E6)"},
        {"pointer outside bank $A1", [](auto& b, auto, auto s) { PutWord(b, s + 8, 0x7FF0); },
         "names the enemy list $A1:7FF0, outside bank $A1"},
        {"state outside bank $8F", [](auto& b, auto h, auto) { PutWord(b, h + 11 + 3, 0x1234); },
         "lies outside bank $8F"},
        // The default list $A1:883D runs up to the time bomb list $A1:8C0D.
        {"no end mark before the next list",
         [](auto& b, auto, auto) {
             for (std::int64_t e = 0x883D; e + 2 <= 0x8C0D; e += 16)
                 PutWord(b, BankA1Offset(0x8000) + e - 0x8000, 0x1234);
         },
         "has no end mark (FFFF) before the next list, $A1:8C0D"},
        {"no end mark before the bank's end",
         [](auto& b, auto, auto s) {
             PutWord(b, s + 8, 0xFFF0);
             PutWord(b, BankA1Offset(0xFFF0), 0x1234);
         },
         "has no end mark (FFFF) before the bank's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = demo;
        c.spoil(bytes, header, defaultState);
        TempFile f(bytes);
        const RoomListRead list = Read(f.Path(), Crateria, landingSite);
        EXPECT_FALSE(list.FromHeader());
        EXPECT_NE(list.read.reason.find(c.reason), std::string::npos) << list.read.reason;
        EXPECT_EQ(list.population, RoomShapeTable(Crateria)[landingSite].populationOffset);
        EXPECT_EQ(list.state, -1);
        const std::string notice = RoomListNotice(list);
        EXPECT_EQ(notice.rfind("Room header not found: ", 0), 0u) << notice;
        EXPECT_NE(notice.find("108A3F"), std::string::npos) << notice;
    }
}

TEST(RoomHeader, AnImageWithoutHeadersKeepsEveryTag) {
    TempFile f(demo::BuildDemoImageWithoutRoomHeaders());
    for (int a = 0; a < kAreaCount; ++a)
        for (int r : {0, static_cast<int>(kLastRoomIndex[static_cast<std::size_t>(a)])}) {
            const RoomListRead list = Read(f.Path(), a, r);
            EXPECT_FALSE(list.FromHeader());
            EXPECT_NE(list.read.reason.find("gives area 255"), std::string::npos) << list.read.reason;
            EXPECT_EQ(list.population, RoomShapeTable(a)[static_cast<std::size_t>(r)].populationOffset);
        }
    // A file too short for bank $8F: the header lies past its end.
    std::vector<std::uint8_t> tiny(0x70000, 0);
    TempFile small(tiny);
    const RoomIdTable ids;
    const RoomHeaderRead read =
        WithImage(small.Path(), [&](RomImage& i) { return ReadRoomHeader(i, ids.Lookup(Crateria, 0), Crateria); });
    EXPECT_FALSE(read.header);
    EXPECT_NE(read.reason.find("past the end of the file"), std::string::npos) << read.reason;
    EXPECT_FALSE(RoomHeaderAddress("F89"));
    EXPECT_FALSE(RoomHeaderAddress("F8G1"));
    EXPECT_EQ(RoomHeaderAddress("F891"), 0x91F8);
}

}  // namespace
}  // namespace kelt
