// kelt-cli on an image with the game's room headers: one entry per list of
// each room and state, round trips, documents made before states, and an
// entry whose list is not the one the header names.
#include "CliFixture.hpp"
#include "cli/ChosenImage.hpp"
#include "core/gamemodel/DiffModels.hpp"
#include "cli/ExportDocument.hpp"
#include "core/image/HexText.hpp"
#include "core/mapper/RoomHeader.hpp"

namespace kelt::cli::test {
namespace {

std::string Offset(std::uint16_t list) { return "0x" + HexDigits(std::int64_t{PopulationOffsetOfList(list)}); }

const Json* Entry(const Json& doc, const std::string& area, int room, const std::string& state) {
    for (const Json& r : doc["rooms"])
        if (r["area"] == area && r["room"] == room && r.value("state", std::string()) == state) return &r;
    return nullptr;
}

Json Export(const DemoFolder& demo) { return Json::parse(ExportImage(ChooseForCli(demo.Image()))); }

TEST(CliStates, ExportGivesEveryListOfEachRoomAndState) {
    DemoFolder demo(false, true);
    const Json doc = Export(demo);
    const Json* landing = Entry(doc, "Crateria", 18, "Default");
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ((*landing)["population"], Offset(0x883D));
    EXPECT_EQ((*landing)["enemies"].size(), 3u);
    const Json shared = (*landing)["sharedBy"];
    EXPECT_NE(std::find(shared.begin(), shared.end(), "Crateria room 18 (Power bombs)"), shared.end()) << shared;
    EXPECT_NE(std::find(shared.begin(), shared.end(), "Crateria room 18 (Zebes awake)"), shared.end()) << shared;
    const Json* bomb = Entry(doc, "Crateria", 18, "Time bomb set");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ((*bomb)["population"], Offset(0x8C0D));
    EXPECT_EQ((*bomb)["enemies"].size(), 20u);  // 25 entries: the mapper's 20 rows
    // Kraid's room has its own list, not a part of Amphitheatre's.
    const Json* kraid = Entry(doc, "Brinstar", 34, "Default");
    ASSERT_NE(kraid, nullptr);
    EXPECT_EQ((*kraid)["population"], Offset(0x9EB5));
    for (const Json& r : doc["rooms"]) EXPECT_TRUE(r.contains("state")) << r["area"] << " " << r["room"];
}

TEST(CliStates, AStatesListRoundTripsAndDiffNamesTheState) {
    DemoFolder demo(false, true);
    const auto before = demo.Bytes();
    Json doc = Export(demo);
    for (Json& r : doc["rooms"])
        if (r["area"] == "Crateria" && r["room"] == 18 && r["state"] == "Time bomb set") r["enemies"][2]["x"] = "0ABC";
    const ImportResult result = ImportDocument(ChooseForCli(demo.Image()), doc.dump(), false);
    ASSERT_TRUE(result.written);
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_NE(result.changes[0].find("Crateria room 18 (Time bomb set)"), std::string::npos) << result.changes[0];
    auto expected = before;
    const std::size_t x = static_cast<std::size_t>(BankA1Offset(0x8C0D) + 2 * 16 + 2);
    expected[x] = 0xBC;
    expected[x + 1] = 0x0A;
    EXPECT_TRUE(demo.Bytes() == expected);
    EXPECT_EQ(Export(demo), doc);
}

// A document exported before rooms had states: its entries name no state and
// edit the list the mapper shows first; its Tag offsets are not that list.
TEST(CliStates, AnOldDocumentEditsTheFirstListAndItsTagIsRefused) {
    DemoFolder demo(false, true);
    const auto before = demo.Bytes();
    Json kraid = *Entry(Export(demo), "Brinstar", 34, "Default");
    kraid.erase("state");
    kraid.erase("sharedBy");
    kraid["enemies"][0]["y"] = "0123";
    const Json doc = {{"rooms", Json::array({kraid})}};
    ImportDocument(ChooseForCli(demo.Image()), doc.dump(), false);
    auto expected = before;
    const std::size_t y = static_cast<std::size_t>(BankA1Offset(0x9EB5) + 4);
    expected[y] = 0x23;
    expected[y + 1] = 0x01;
    EXPECT_TRUE(demo.Bytes() == expected);

    const struct {
        const char* document;
        const char* where;
    } refused[] = {
        {R"({"rooms": [{"area": "Brinstar", "room": 34, "population": "0x10B126"}]})", "/rooms/0/population"},
        {R"({"rooms": [{"area": "Crateria", "room": 18, "state": "Time bomb set", "population": "0x108A3F"}]})",
         "/rooms/0/population"},
        {R"({"rooms": [{"area": "Crateria", "room": 18, "state": "Speed booster"}]})", "/rooms/0/state"},
    };
    for (const auto& c : refused) {
        try {
            ImportDocument(ChooseForCli(demo.Image()), c.document, false);
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.where(), c.where) << e.what();
        }
    }
    EXPECT_TRUE(demo.Bytes() == expected);
}

}  // namespace
}  // namespace kelt::cli::test
