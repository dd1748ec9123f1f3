// The export of the demo image: the same bytes every time, in the game's
// terms, and a document that reads back as the image.
#include "cli/ChosenImage.hpp"
#include "CliFixture.hpp"
#include "cli/ExportDocument.hpp"
#include "core/introtext/IntroText.hpp"

namespace kelt::cli::test {
namespace {

TEST(CliExport, SameImageSameBytesInAFixedOrder) {
    DemoFolder demo;
    const std::string first = ExportImage(ChooseForCli(demo.Image()));
    EXPECT_EQ(first, ExportImage(ChooseForCli(demo.Image())));
    // The members in their order, one species per line.
    std::size_t at = 0;
    for (const char* key :
         {"\"image\"", "\"species\"", "\"settings\"", "\"palettes\"", "\"introText\"", "\"rooms\"", "\"doors\""}) {
        const std::size_t next = first.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    EXPECT_NE(first.find("\n    {\"index\": 2, \"name\": \"Porcupine\", \"offset\": \"0x105F03\", \"hitPoints\": 15, "
                         "\"damage\": 5, \"width\": 8, \"height\": 8},\n"),
              std::string::npos);
    EXPECT_TRUE(demo.Untouched());
}

TEST(CliExport, EverythingTheWindowsShow) {
    DemoFolder demo;
    const Json doc = Json::parse(ExportImage(ChooseForCli(demo.Image())));
    EXPECT_EQ(doc["image"], Json::parse(R"({"file": "DEMO.SMC", "header": true, "title": "Super Metroid"})"));
    ASSERT_EQ(doc["species"].size(), 74u);
    EXPECT_EQ(doc["species"][9]["sharesRecordWith"], Json::array({65}));
    EXPECT_EQ(doc["species"][65]["sharesRecordWith"], Json::array({9}));
    EXPECT_FALSE(doc["species"][2].contains("sharesRecordWith"));
    EXPECT_EQ(doc["settings"], Json::parse(R"({
        "Start-Up": {"Energy": 199, "S. Missile": 5, "P. Bomb": 2},
        "Timers & Fake Enemies": {"Ceres": {"minutes": 1, "seconds": 30}, "Zebes": {"minutes": 2, "seconds": 45},
                                  "Fake Ridley": 120},
        "Pick-Up": {"Energy": 25, "Small Energy": 6, "Missile": 3, "S. Missile": 2, "P. Bombs": 2}})"));
    EXPECT_EQ(doc["palettes"]["Samus"].size(), 16u);
    EXPECT_EQ(doc["palettes"]["Samus"][15], Json::array({31, 22, 6}));
    // The text as the Intro Text page shows it: its line breaks, and '#' for a code without a character.
    const std::string text = doc["introText"];
    EXPECT_EQ(text.substr(0, 9), "\nPAGE 1. ");
    EXPECT_EQ(RemoveLineBreaks(IntroTextFromBox(text)), demo::DemoIntroCharacters());
    // One entry per enemy list; rooms that share one say so.
    const Json& rooms = doc["rooms"];
    EXPECT_EQ(rooms[0]["area"], "Crateria");
    EXPECT_EQ(rooms[0]["room"], 0);
    EXPECT_EQ(rooms[0]["roomId"], "5C97");
    EXPECT_EQ(rooms[0]["sharedBy"][0], "Ceres Lab room 0");
    EXPECT_EQ(rooms[1]["enemies"][0],
              Json::parse(R"({"x": "0020", "y": "00D0", "species": "D4BF", "speed": "0003", "property": "23"})"));
    EXPECT_EQ(rooms[1]["killCount"], 2);
    ASSERT_EQ(doc["doors"].size(), 1942u);
    EXPECT_EQ(doc["doors"][0], Json::parse(R"({"position": 98815, "bytes": "5C970007162E0102"})"));
    EXPECT_EQ(doc["doors"][1]["position"], 98813);
}

TEST(CliExport, TimerBytesThatAreNotBcdShowAsTheBoxShowsThem) {
    EXPECT_EQ(TimerValue(0x59), Json(59));
    EXPECT_EQ(TimerValue(0x00), Json(0));
    EXPECT_EQ(TimerValue(0x5A), Json("5A"));
}

TEST(CliExport, AMissingImageIsAnErrorNamingIt) {
    DemoFolder demo;
    try {
        ExportImage(ChooseForCli(demo.In("GONE.SMC")));
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("GONE.SMC"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kelt::cli::test
