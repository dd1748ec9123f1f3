// What an import says and what it writes are one thing: the --dry-run lines,
// the import's own lines and a diff of the image before and after agree,
// values that share bytes with a changed one are named and marked; an
// export imported unchanged writes nothing, and an imported document
// exports again with every value it set.
#include "CliFixture.hpp"
#include "cli/ChosenImage.hpp"
#include "core/gamemodel/DiffModels.hpp"
#include "cli/ExportDocument.hpp"

namespace kelt::cli::test {
namespace {

struct PlanCase {
    const char* name;
    std::string document;
    std::vector<std::string> marked;  // lines that must be in the report, marks and all
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

const PlanCase kPlans[] = {
    {"shared door bytes",
     R"({"doors": [{"position": 98815, "bytes": "5C9700052E160201"}]})",
     {"door line 98815: 5C970007162E0102 \u2192 5C9700052E160201 (shares bytes with door line 98813)",
      "door line 98813: FFFF5C970007162E \u2192 FFFF5C9700052E16 (shares bytes with door line 98815)"}},
    {"shared species record",
     R"({"species": [{"index": 9, "damage": 7}]})",
     {"species 9 Mantis2: damage 50 \u2192 7 (one record with species 65)",
      "species 65 Fire Ball: damage 50 \u2192 7 (one record with species 9)"}},
    {"shared enemy list",
     R"({"rooms": [{"area": "Ceres Lab", "room": 3, "killCount": 1}]})",
     {"Crateria room 0: kill count 2 \u2192 1 (one enemy list with Ceres Lab room 0, Ceres Lab room 1, Ceres Lab "
      "room 2, Ceres Lab room 3, Ceres Lab room 4, Ceres Lab room 5)"}},
    {"species record under an enemy list",
     R"({"species": [{"index": 11, "hitPoints": 7}]})",
     {"species 11 Fuel Station: hit points 10 \u2192 7",
      "Crateria room 8, enemy 0: speed 000A \u2192 0007 (one enemy list with Crateria room 20, Crateria room 21, "
      "Crateria room 22, Crater"
      "ia room 23, Crateria room 24, Crateria room 25, Crateria room 26, Crateria room 27, Crateria room 28, Crateria "
      "room 29, Crateria room 30, Crateria room 31, Crateria room 32; shares bytes with a value the document "
      "changes)"}},
    {"one of each kind",
     R"({"species": [{"index": 2, "hitPoints": 40}], "settings": {"Start-Up": {"Energy": 250}},
         "palettes": {"Varia": [[31,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                                [0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]},
         "introText": "HELLO", "rooms": [{"area": "Crateria", "room": 1, "enemies": [{"x": "0040"}]}],
         "doors": [{"position": 98815, "bytes": "5C9700052E160201"}, {"position": 98813, "bytes": "FFFF5C9700052E16"}]})",
     {"species 2 Porcupine: hit points 15 \u2192 40", "settings Start-Up Energy: 199 \u2192 250"}},
};

// A line as diff words it: the import's marks are its own.
std::string Unmarked(const std::string& line) {
    for (const char* mark : {" (one record with", " (one enemy list with", " (shares bytes with"})
        if (const auto at = line.find(mark); at != std::string::npos) return line.substr(0, at);
    return line;
}

class CliImportPlan : public ::testing::TestWithParam<std::tuple<PlanCase, bool>> {};

TEST_P(CliImportPlan, DryRunImportAndDiffAgree) {
    const auto& [c, unheadered] = GetParam();
    DemoFolder demo(unheadered);
    const auto before = demo.Bytes();
    const ImportResult dry = ImportDocument(ChooseForCli(demo.Image()), c.document, true);
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_TRUE(demo.Untouched());
    for (const std::string& line : c.marked)
        EXPECT_NE(std::find(dry.changes.begin(), dry.changes.end(), line), dry.changes.end()) << line;

    const std::string copy = demo.In("BEFORE.SMC");
    std::filesystem::copy_file(demo.Image(), copy);
    const ImportResult done = ImportDocument(ChooseForCli(demo.Image()), c.document, false);
    EXPECT_TRUE(done.written);
    EXPECT_EQ(done.changes, dry.changes);

    // Every byte that changed belongs to a value named, and every value
    // named changed: diff finds nothing else, not even outside the values.
    std::vector<std::string> unmarked;
    for (const std::string& line : done.changes) unmarked.push_back(Unmarked(line));
    EXPECT_EQ(DiffImages(ChooseForCli(copy), ChooseForCli(demo.Image())).lines, unmarked);
}

INSTANTIATE_TEST_SUITE_P(Documents, CliImportPlan, ::testing::Combine(::testing::ValuesIn(kPlans), ::testing::Bool()),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param).name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n + (std::get<1>(info.param) ? "_unheadered" : "_headered");
                         });

// Two lines that give one byte differently make a document that means two
// things; a line may show what a sharing line does to it, but changes
// nothing beyond that except as Place Door would.
TEST(CliImportPlanRefused, SharingDoorLinesMustAgree) {
    struct Case {
        const char* document;
        const char* where;
    };
    for (const Case& c : {
             Case{R"({"doors": [{"position": 98815, "bytes": "5C9700052E160201"},
                                {"position": 98813, "bytes": "FFFF5C970007162E"}]})",
                  "/doors/0/bytes and /doors/1/bytes"},
             Case{R"({"doors": [{"position": 98813, "bytes": "FFFF5C970007162E"},
                                {"position": 98815, "bytes": "5C9700052E160201"}]})",
                  "/doors/0/bytes and /doors/1/bytes"},
             Case{R"({"doors": [{"position": 98815, "bytes": "5C9700052E160201"},
                                {"position": 98813, "bytes": "FFFE5C9700052E16"}]})",
                  "/doors/1/bytes"},
         }) {
        DemoFolder demo;
        const auto before = demo.Bytes();
        try {
            ImportDocument(ChooseForCli(demo.Image()), c.document, false);
            ADD_FAILURE() << "accepted: " << c.document;
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.where(), c.where) << e.what();
        }
        EXPECT_EQ(demo.Bytes(), before);
        EXPECT_TRUE(demo.Untouched());
    }
}

// A whole export, one species edited whose record lies under an enemy list
// the export also gives unchanged: the document gives those bytes two
// contents, and is refused naming both.
TEST(CliImportPlanRefused, AValueUnderAnotherKindMustAgree) {
    DemoFolder demo;
    const auto before = demo.Bytes();
    std::string doc = ExportImage(ChooseForCli(demo.Image()));
    const std::string from = R"("Fuel Station", "offset": "0x108DE6", "hitPoints": 10,)";
    ASSERT_NE(doc.find(from), std::string::npos);
    doc.replace(doc.find(from), from.size(), R"("Fuel Station", "offset": "0x108DE6", "hitPoints": 7,)");
    try {
        ImportDocument(ChooseForCli(demo.Image()), doc, false);
        ADD_FAILURE() << "accepted";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.where(), "/species/10 and /rooms/8") << e.what();
    }
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_TRUE(demo.Untouched());
}

// Whether `exported` holds every value `given` sets, each part found as the
// export lists it: species by index, rooms by area and room, doors by position.
void ExpectHolds(const Json& exported, const Json& given, const std::string& path) {
    if (given.is_object()) {
        for (auto it = given.begin(); it != given.end(); ++it) {
            ASSERT_TRUE(exported.contains(it.key())) << path << "/" << it.key();
            ExpectHolds(exported[it.key()], it.value(), path + "/" + it.key());
        }
        return;
    }
    if (given.is_array() && !given.empty() && given[0].is_object()) {
        for (const Json& item : given) {
            const auto same = [&](const Json& e) {
                for (const char* key : {"index", "area", "room", "position"})
                    if (item.contains(key) && (!e.contains(key) || e[key] != item[key])) return false;
                return true;
            };
            const auto found = std::find_if(exported.begin(), exported.end(), same);
            ASSERT_NE(found, exported.end()) << path << ": " << item.dump();
            if (item.contains("enemies")) {  // a list given in part keeps its further rows
                for (std::size_t j = 0; j < item["enemies"].size(); ++j)
                    ExpectHolds((*found)["enemies"][j], item["enemies"][j], path + "/enemies");
                Json rest = item;
                rest.erase("enemies");
                ExpectHolds(*found, rest, path);
            } else {
                ExpectHolds(*found, item, path);
            }
        }
        return;
    }
    EXPECT_EQ(exported, given) << path;
}

class CliRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(CliRoundTrip, ExportImportExport) {
    DemoFolder demo(GetParam());
    const auto before = demo.Bytes();
    const auto files = demo.Files();
    const ImportResult same =
        ImportDocument(ChooseForCli(demo.Image()), ExportImage(ChooseForCli(demo.Image())), false);
    EXPECT_TRUE(same.changes.empty());
    EXPECT_FALSE(same.written);
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);
    EXPECT_EQ(demo.Bytes(), before);

    const Json given = Json::parse(kPlans[4].document);
    ASSERT_TRUE(ImportDocument(ChooseForCli(demo.Image()), kPlans[4].document, false).written);
    const Json exported = Json::parse(ExportImage(ChooseForCli(demo.Image())));
    Json intro = given;
    intro.erase("introText");
    ExpectHolds(exported, intro, "");
    // Save Text writes the characters typed over the first ones the page
    // shows, after its leading line break; the rest of the text stays.
    std::string shown = exported["introText"].get<std::string>();
    std::erase(shown, '\n');
    EXPECT_EQ(shown.rfind("HELLO", 0), 0u) << shown;
    // A whole export with one value edited exports again as the same bytes.
    std::string doc = ExportImage(ChooseForCli(demo.Image()));
    const std::string from = R"("Porcupine", "offset": "0x105F03", "hitPoints": 40,)";
    ASSERT_NE(doc.find(from), std::string::npos);
    doc.replace(doc.find(from), from.size(), R"("Porcupine", "offset": "0x105F03", "hitPoints": 41,)");
    ASSERT_TRUE(ImportDocument(ChooseForCli(demo.Image()), doc, false).written);
    EXPECT_EQ(ExportImage(ChooseForCli(demo.Image())), doc);
    // And the export of what was written imports as no change at all.
    EXPECT_TRUE(
        ImportDocument(ChooseForCli(demo.Image()), ExportImage(ChooseForCli(demo.Image())), false).changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Images, CliRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "unheadered" : "headered"); });

}  // namespace
}  // namespace kelt::cli::test
