// The import: an unchanged document writes nothing; each kind of edit writes
// exactly the bytes the window writes for it; a bad document is refused with
// its path and writes nothing.
#include <functional>

#include "cli/ChosenImage.hpp"
#include "CliFixture.hpp"
#include "cli/ExportDocument.hpp"
#include "core/image/HexText.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/EnemyRowText.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "core/palette/SuitLoadingCopies.hpp"

namespace kelt::cli::test {
namespace {

TEST(CliImport, TheUnchangedExportWritesNothing) {
    DemoFolder demo;
    const std::vector<std::uint8_t> before = demo.Bytes();
    const std::set<std::string> files = demo.Files();
    const ImportResult r = ImportDocument(ChooseForCli(demo.Image()), ExportImage(ChooseForCli(demo.Image())), false);
    EXPECT_TRUE(r.changes.empty());
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);  // no journal, no restore point
    EXPECT_EQ(demo.Bytes(), before);
}

// --- each kind of edit against the window's own path ----------------------

// Species `species` shown, the boxes typed into, then "Set Properties".
void TypeIntoBoxes(ImageFile& image, int species, const std::map<int, std::string>& typed) {
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    const auto offsets = SpeciesOffsetTable();
    EditorSession session{image, offsets, values, current, shown};
    Boxes boxes;
    SelectSpecies(session, boxes, species);
    for (const auto& [key, text] : typed) boxes.texts[key] = text;
    SetProperties(session, boxes);
}

int Prop(int i) { return Boxes::Key({BoxKind::Prop, i}); }
int Stats(int i) { return Boxes::Key({BoxKind::Stats, i}); }

struct Patch {
    std::int64_t offset;
    std::vector<std::uint8_t> bytes;
};

struct EditCase {
    const char* name;
    const char* document;
    std::function<void(ImageFile&)> window;  // the same edit through the window's calls
    std::vector<Patch> bytes;                // what both must write
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

std::vector<Patch> ColourPatches(std::int64_t base, std::int64_t palettes, std::int64_t copy, int index,
                                 std::vector<std::uint8_t> word) {
    std::vector<Patch> p{{base + 2 * index, word}};
    for (int k = 0; k < 7; ++k) p.push_back({palettes + 32 * k + 2 * index, word});
    p.push_back({copy + 2 * index, word});
    // The demo's further loading copies agree with the copy, so they follow it.
    if (const auto further = SuitFurtherCopies(static_cast<std::int32_t>(copy)))
        for (const std::int32_t at : *further) p.push_back({at + 2 * index, word});
    return p;
}

const EditCase kEdits[] = {
    {"species field",
     R"({"species": [{"index": 2, "hitPoints": 40}]})",
     [](ImageFile& img) {
         TypeIntoBoxes(img, 2, {{Prop(0), "40"}});
     },
     {{0x105F03, {0x28, 0x00}}}},
    {"species sharing a record",
     R"({"species": [{"index": 9, "width": 300}, {"index": 65, "width": 300}]})",
     [](ImageFile& img) {
         TypeIntoBoxes(img, 65, {{Prop(3), "300"}});
     },
     {{0x1053C3 + 4, {0x2C, 0x01}}}},
    {"setting",
     R"({"settings": {"Start-Up": {"Energy": 250}}})",
     [](ImageFile& img) {
         TypeIntoBoxes(img, 0, {{Stats(0), "250"}});
     },
     {{0xB4CE, {0xFA, 0x00}}}},
    {"timer",
     R"({"settings": {"Timers & Fake Enemies": {"Ceres": {"minutes": 2, "seconds": 5}}}})",
     [](ImageFile& img) {
         TypeIntoBoxes(img, 0, {{Stats(3), "02"}, {Stats(4), "05"}});
     },
     {{0x200E, {0x05, 0x02}}}},
    {"colour", R"({"palettes": {"Samus": [[0,0,0],[5,3,0],[7,4,1],[9,6,1],[11,7,2],[13,9,2],[14,9,2],[16,11,3],
                  [18,12,3],[20,14,3],[22,15,4],[23,16,4],[25,17,4],[27,19,5],[29,20,5],[31,0,0]]}})",
     [](ImageFile& img) {
         const SuitSelection sel = SelectSuitColour({}, "Samus", 15);
         WriteSuitColour(img, sel, ColourWordOf(ChannelsToColour({31, 0, 0})));
     },
     ColourPatches(0xD9600, 0xD9A20, 0x6DEA4, 15, {0x1F, 0x00})},
    {"intro text",
     R"({"introText": "\nqage 1."})",
     [](ImageFile& img) {
         std::string box = IntroTextForBox(IntroTextOfRegion(ReadIntroRegion(img, kIntroTextOffset)));
         box[1] = 'q';  // typed over the P, in lower case
         WriteIntroText(img, kIntroTextOffset, RemoveLineBreaks(IntroUpperCase(IntroTextFromBox(box))));
     },
     {{kIntroTextOffset + 1, {0xE5, 0xD6}}}},
    {"enemy row",
     R"({"rooms": [{"area": "Crateria", "room": 1, "enemies": [{"x": "0040"}, {}, {}]}]})",
     [](ImageFile& img) {
         WithImage(img, [](RomImage& image) {
             PopulationTexts rows = PopulationTextsOf(ReadPopulation(image, 0x108ACB).rows);
             rows[0].text[ColumnX] = "0040";
             WritePopulation(image, 0x108ACB, PopulationRowsOf(rows));
         });
     },
     {{0x108ACB, {0x40, 0x00}}}},
    {"shorter enemy list",
     R"({"rooms": [{"area": "Crateria", "room": 1, "enemies": [{}]}]})",
     [](ImageFile& img) {
         WithImage(img, [](RomImage& image) {
             PopulationTexts rows = PopulationTextsOf(ReadPopulation(image, 0x108ACB).rows);
             rows[1].text[ColumnSpecies] = "FFFF";  // the end marker, and after it the kill count
             rows[1].text[ColumnX] = HexWordText((HexTextValue(rows[1].text[ColumnX]) & 0xFF00) | 2);
             WritePopulation(image, 0x108ACB, PopulationRowsOf(rows));
         });
     },
     {{0x108ACB + 14, {0xFF, 0xFF, 0x02}}}},
    {"kill count",
     R"({"rooms": [{"area": "Crateria", "room": 1, "killCount": 3}]})",
     [](ImageFile& img) {
         WithImage(img, [](RomImage& image) {
             PopulationTexts rows = PopulationTextsOf(ReadPopulation(image, 0x108ACB).rows);
             rows[3].text[ColumnX] = HexWordText((HexTextValue(rows[3].text[ColumnX]) & 0xFF00) | 3);
             WritePopulation(image, 0x108ACB, PopulationRowsOf(rows));
         });
     },
     {{0x108ACB + 48, {0x03}}}},
    {"door line",
     R"({"doors": [{"position": 98815, "bytes": "5C9700052E160201"}]})",
     [](ImageFile& img) {
         DoorFieldTexts f = SplitDoorLine("5C970007162E0102");
         f[1] = AppearAtForOption(f[1], 5);  // the right-hand side option
         f[3] = "0201";                      // a double-click on that cell of the preview
         f[2] = FigureDoorCap(f[1], f[2], f[3]);
         WithImage(img, [&](RomImage& image) { WriteDoorLine(image, 98815, DoorBytesOf(f)); });
     },
     {{0x181FE, {0x5C, 0x97, 0x00, 0x05, 0x2E, 0x16, 0x02, 0x01}}}},
};

// Each edit on the headered image and on the unheadered one, where every
// byte lies 512 places earlier.
class CliImportEdit : public ::testing::TestWithParam<std::tuple<EditCase, bool>> {};

TEST_P(CliImportEdit, WritesWhatTheWindowWrites) {
    const auto& [c, unheadered] = GetParam();
    DemoFolder byImport(unheadered), byWindow(unheadered);
    std::vector<std::uint8_t> expected = byImport.Bytes();
    const std::int64_t shift = unheadered ? 512 : 0;
    for (const Patch& p : c.bytes) std::copy(p.bytes.begin(), p.bytes.end(), expected.begin() + p.offset - shift);

    const ImportResult r = ImportDocument(ChooseForCli(byImport.Image()), c.document, false);
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.changes.empty());
    c.window(byWindow.File());
    EXPECT_TRUE(byImport.Bytes() == expected) << "the import wrote other bytes";
    EXPECT_TRUE(byWindow.Bytes() == expected) << "the window wrote other bytes";
    // Done again, it is no change.
    EXPECT_TRUE(ImportDocument(ChooseForCli(byImport.Image()), c.document, false).changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Edits, CliImportEdit, ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::Bool()),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param).name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n + (std::get<1>(info.param) ? "_unheadered" : "_headered");
                         });

TEST(CliImport, DryRunTellsTheChangesAndWritesNothing) {
    DemoFolder demo;
    const auto before = demo.Bytes();
    const ImportResult r =
        ImportDocument(ChooseForCli(demo.Image()), R"({"species": [{"index": 2, "hitPoints": 40}]})", true);
    EXPECT_EQ(r.changes, std::vector<std::string>{"species 2 Porcupine: hit points 15 \u2192 40"});
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Bytes(), before);
}

TEST(CliImport, ValuesThatShareBytesMustAgree) {
    // Species 11's record lies where the demo's Crateria room 8 list keeps
    // its first enemy's speed: the two members name the same two bytes.
    DemoFolder demo;
    const auto before = demo.Bytes();
    const char* clash = R"({"species": [{"index": 11, "hitPoints": 7}],
                            "rooms": [{"area": "Crateria", "room": 8, "enemies": [{"speed": "0009"}]}]})";
    try {
        ImportDocument(ChooseForCli(demo.Image()), clash, false);
        FAIL() << "accepted";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.where(), "/species/0 and /rooms/0");
        EXPECT_NE(e.rule().find("0x108DD6"), std::string::npos) << e.rule();
    }
    EXPECT_EQ(demo.Bytes(), before);
    const char* agree = R"({"species": [{"index": 11, "hitPoints": 9}],
                            "rooms": [{"area": "Crateria", "room": 8, "enemies": [{"speed": "0009"}]}]})";
    EXPECT_TRUE(ImportDocument(ChooseForCli(demo.Image()), agree, false).written);
    EXPECT_EQ(demo.Bytes()[0x108DD6], 9);
}

// --- documents that are refused -------------------------------------------

struct BadCase {
    const char* name;
    std::string document;
    const char* where;  // the path the refusal names
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::string CutExport() {
    DemoFolder demo;
    const std::string full = ExportImage(ChooseForCli(demo.Image()));
    return full.substr(0, full.size() / 2);
}

std::string LongIntro() { return R"({"introText": ")" + std::string(781, 'A') + "\"}"; }

const BadCase kBad[] = {
    {"not JSON", "species: 2", "line 1, column 1"},
    {"cut short", CutExport(), ""},
    {"not an object", "[1, 2]", ""},
    {"unknown member", R"({"species": [{"index": 2, "hp": 40}]})", "/species/0/hp"},
    {"wrong type", R"({"species": [{"index": 2, "hitPoints": "40"}]})", "/species/0/hitPoints"},
    {"fraction", R"({"species": [{"index": 2, "hitPoints": 40.5}]})", "/species/0/hitPoints"},
    {"word out of range", R"({"species": [{"index": 2, "damage": 65536}]})", "/species/0/damage"},
    {"negative", R"({"species": [{"index": 2, "damage": -1}]})", "/species/0/damage"},
    {"unknown species", R"({"species": [{"index": 74, "hitPoints": 1}]})", "/species/0/index"},
    {"renamed species", R"({"species": [{"index": 2, "name": "Hedgehog"}]})", "/species/0/name"},
    // A document exported when species 6 named the Skree's record.
    {"old Ripper offset", R"({"species": [{"index": 6, "name": "Ripper", "offset": "0x105D83", "hitPoints": 15}]})",
     "/species/0/offset"},
    {"placed Kago's width", R"({"species": [{"index": 11, "width": 8}]})", "/species/0/width"},
    {"placed Kago's height", R"({"species": [{"index": 48, "hitPoints": 10, "height": 0}]})", "/species/0/height"},
    {"shared record, two values", R"({"species": [{"index": 9, "damage": 1}, {"index": 65, "damage": 2}]})",
     "/species/1/damage"},
    {"setting above its clamp", R"({"settings": {"Start-Up": {"P. Bomb": 100}}})", "/settings/Start-Up/P. Bomb"},
    {"setting longer than its box", R"({"settings": {"Pick-Up": {"Missile": 1000}}})", "/settings/Pick-Up/Missile"},
    {"timer past 59", R"({"settings": {"Timers & Fake Enemies": {"Zebes": {"seconds": 60}}}})",
     "/settings/Timers & Fake Enemies/Zebes/seconds"},
    {"unknown setting", R"({"settings": {"Start-Up": {"Missiles": 1}}})", "/settings/Start-Up/Missiles"},
    {"colour channel", R"({"palettes": {"Varia": [[0,0,0],[32,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                          [0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}})",
     "/palettes/Varia/1/0"},
    {"fifteen colours", R"({"palettes": {"Gravity": [[0,0,0]]}})", "/palettes/Gravity"},
    {"unknown suit", R"({"palettes": {"Power": []}})", "/palettes/Power"},
    {"intro character", R"({"introText": "HELLO?"})", "/introText"},
    {"intro too long", LongIntro(), "/introText"},
    {"letter on the intro's script", R"({"introText": ")" + std::string(780, 'A') + "\"}", "/introText"},
    {"unknown room", R"({"rooms": [{"area": "Crateria", "room": 33, "enemies": []}]})", "/rooms/0/room"},
    {"unknown area", R"({"rooms": [{"area": "Zebes", "room": 1}]})", "/rooms/0/area"},
    {"longer enemy list", R"({"rooms": [{"area": "Crateria", "room": 1, "enemies": [{}, {}, {}, {"x": "0010"}]}]})",
     "/rooms/0/enemies"},
    {"enemy field not hex", R"({"rooms": [{"area": "Crateria", "room": 1, "enemies": [{"y": "00G0"}]}]})",
     "/rooms/0/enemies/0/y"},
    {"end marker as a species", R"({"rooms": [{"area": "Crateria", "room": 1, "enemies": [{"species": "FFFF"}]}]})",
     "/rooms/0/enemies/0/species"},
    {"kill count past a byte", R"({"rooms": [{"area": "Crateria", "room": 1, "killCount": 256}]})",
     "/rooms/0/killCount"},
    {"shared list, two lists", R"({"rooms": [{"area": "Crateria", "room": 0, "killCount": 1},
                                             {"area": "Ceres Lab", "room": 3, "killCount": 0}]})",
     "/rooms/1"},
    {"no door line there", R"({"doors": [{"position": 98814, "bytes": "0000000000000000"}]})", "/doors/0/position"},
    {"door cap not figured", R"({"doors": [{"position": 98815, "bytes": "5C9700052E260201"}]})", "/doors/0/bytes"},
    {"door side", R"({"doors": [{"position": 98815, "bytes": "5C970009162E0102"}]})", "/doors/0/bytes"},
};

class CliImportRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(CliImportRefused, NamesThePathAndWritesNothing) {
    const BadCase& c = GetParam();
    DemoFolder demo;
    const auto before = demo.Bytes();
    const auto files = demo.Files();
    try {
        ImportDocument(ChooseForCli(demo.Image()), c.document, false);
        FAIL() << "accepted";
    } catch (const DocumentError& e) {
        if (std::string(c.where).empty())
            EXPECT_TRUE(e.where().empty() || e.where().rfind("line ", 0) == 0) << e.what();
        else
            EXPECT_EQ(e.where(), c.where) << e.what();
        EXPECT_FALSE(e.rule().empty());
    }
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);
    EXPECT_EQ(demo.Bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Documents, CliImportRefused, ::testing::ValuesIn(kBad), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace kelt::cli::test
