// Documents made to break the import: each is refused with its exit code and
// a message that says what and where, and the image, its folder and its
// times stay exactly as they were.
#include <sstream>

#include "CliFixture.hpp"
#include "cli/ChosenImage.hpp"
#include "cli/Commands.hpp"
#include "cli/ExportDocument.hpp"
#include "cli/StrictDocument.hpp"

namespace kelt::cli::test {
namespace {

struct Hostile {
    const char* name;
    std::string document;
    int code;
    std::vector<std::string> told;  // what the message must hold
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string HitPoints(const std::string& number) {
    return R"({"species": [{"index": 2, "hitPoints": )" + number + "}]}";
}

std::string VariaWith(const std::string& first) {
    std::string colours = first;
    for (int i = 1; i < 16; ++i) colours += ", [0, 0, 0]";
    return R"({"palettes": {"Varia": [)" + colours + "]}}";
}

const std::string kWhole = "must be a whole number from 0 to 65535";

const Hostile kHostile[] = {
    {"key twice", R"({"species": [{"index": 2, "index": 3, "hitPoints": 1}]})", 1, {"/species/0/index", "given twice"}},
    {"member twice", R"({"species": [], "species": [{"index": 2, "hitPoints": 1}]})", 1, {"/species", "given twice"}},
    {"bytes after a NUL",
     std::string(R"({"species": []})") + '\0' + R"({"species": [{"index": 2}]})",
     1,
     {"line 1, column 16", "NUL"}},
    {"NUL inside a string", std::string(R"({"introText": "A)") + '\0' + "\"}", 1, {"line 1, column 17", "NUL"}},
    {"bytes after the document",
     R"({"species": []} {"species": []})",
     1,
     {"line 1, column 17", "only white space may follow"}},
    {"100000 nested arrays", R"({"image": )" + Nested(100000) + "}", 1, {"nests deeper than 64"}},
    {"65 levels", Nested(65), 1, {"nests deeper than 64"}},
    {"invalid UTF-8", "{\"introText\": \"\xff\"}", 1, {"line 1, column 16", "UTF-8"}},
    {"overlong UTF-8", "{\"introText\": \"\xc0\xaf\"}", 1, {"UTF-8"}},
    {"UTF-8 surrogate", "{\"introText\": \"\xed\xa0\x80\"}", 1, {"UTF-8"}},
    {"UTF-8 cut short", "{\"introText\": \"\xe2\x82", 1, {"UTF-8"}},
    {"1e400", HitPoints("1e400"), 1, {"/species/0/hitPoints", "1e400 " + kWhole}},
    {"-1e400", HitPoints("-1e400"), 1, {"/species/0/hitPoints", "-1e400 " + kWhole}},
    {"past 2^64", HitPoints("18446744073709551616"), 1, {"/species/0/hitPoints", "18446744073709551616 " + kWhole}},
    {"2^64 less one", HitPoints("18446744073709551615"), 1, {"/species/0/hitPoints", "18446744073709551615 " + kWhole}},
    {"1e15", HitPoints("1e15"), 1, {"/species/0/hitPoints", "1e15 " + kWhole}},
    {"underflow to zero", HitPoints("1e-400"), 1, {"/species/0/hitPoints", "1e-400 " + kWhole}},
    {"fraction", HitPoints("40.5"), 1, {"/species/0/hitPoints", "40.5 " + kWhole}},
    {"negative", HitPoints("-1"), 1, {"/species/0/hitPoints", "-1 " + kWhole}},
    {"colour past 31", VariaWith("[0, 0, 1e3]"), 1, {"/palettes/Varia/0/2", "1e3 must be a whole number from 0 to 31"}},
    {"kill count as a fraction",
     R"({"rooms": [{"area": "Crateria", "room": 1, "killCount": 0.5}]})",
     1,
     {"/rooms/0/killCount", "0.5 must be a whole number from 0 to 255"}},
    {"wrong type", HitPoints("\"40\""), 1, {"/species/0/hitPoints", "is string"}},
    {"boolean", HitPoints("true"), 1, {"/species/0/hitPoints", "is boolean"}},
    {"unknown key", R"({"species": [{"index": 2, "hp": 40}]})", 1, {"/species/0/hp", "unknown member"}},
    {"empty", "", 1, {"empty"}},
    {"only white space", " \n\t\r\n ", 1, {"empty"}},
    {"truncated", R"({"species": [{"index": 2, "hitPo)", 1, {"line 1, column", "ends before"}},
    {"not an object", "[]", 1, {"one JSON object"}},
    {"a bare number", "1e400", 1, {"one JSON object"}},
    {"infinity", R"({"image": -Infinity})", 1, {"line 1, column 12", "not JSON here"}},
    {"comment", "{/* */}", 1, {"not JSON here"}},
};

class CliHostile : public ::testing::TestWithParam<Hostile> {};

TEST_P(CliHostile, RefusedAndTheImageUnchanged) {
    const Hostile& c = GetParam();
    DemoFolder demo;
    const std::string doc = demo.In("hostile.json");
    WriteFileText(doc, c.document);
    const auto before = demo.Bytes();
    const auto files = demo.Files();
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"import", demo.Image(), doc}, out, err), c.code) << err.str();
    for (const std::string& told : c.told) EXPECT_NE(err.str().find(told), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("hostile.json"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_TRUE(demo.Untouched());
    EXPECT_EQ(demo.Files(), files);
    EXPECT_EQ(demo.Bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Documents, CliHostile, ::testing::ValuesIn(kHostile), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The limits hold exactly where they are: 64 levels and 64 MiB are read.
TEST(CliHostileLimits, SixtyFourLevelsAreRead) {
    const StrictDocument doc = ParseStrictDocument(R"({"image": )" + Nested(63) + "}");
    EXPECT_TRUE(doc.json["image"].is_array());
    EXPECT_THROW(ParseStrictDocument(R"({"image": )" + Nested(64) + "}"), DocumentError);
}

TEST(CliHostileLimits, SizeIsCheckedBeforeReading) {
    DemoFolder demo;
    const std::string doc = demo.In("large.json");
    std::string text = R"({"species": [{"index": 2, "hitPoints": 40}]})";
    text.resize(static_cast<std::size_t>(kMaxDocumentBytes), ' ');
    WriteFileText(doc, text);
    const auto before = demo.Bytes();
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"import", demo.Image(), doc, "--dry-run"}, out, err), 0) << err.str();
    WriteFileText(doc, text + " ");
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCli({"import", demo.Image(), doc}, out2, err2), 1);
    EXPECT_NE(err2.str().find("larger than 64 MiB"), std::string::npos) << err2.str();
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_TRUE(demo.Untouched());
}

// Numbers are exact integers however written: a whole number with a
// fraction part or an exponent is that number.
TEST(CliHostileLimits, WholeNumbersHoweverWritten) {
    for (const char* written : {"40", "4e1", "40.0", "0.4e2", "4000e-2"}) {
        DemoFolder demo;
        const ImportResult r = ImportDocument(ChooseForCli(demo.Image()), HitPoints(written), false);
        EXPECT_TRUE(r.written) << written;
        EXPECT_NE(
            ExportImage(ChooseForCli(demo.Image())).find(R"("Porcupine", "offset": "0x105F03", "hitPoints": 40,)"),
            std::string::npos)
            << written;
    }
}

TEST(CliHostileLimits, FilesThatCannotBeReadExitWithTwo) {
    DemoFolder demo;
    const auto before = demo.Bytes();
    for (const std::string& name : {demo.In("GONE.json"), demo.In("")}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli({"import", demo.Image(), name}, out, err), 2) << name;
        EXPECT_FALSE(err.str().empty());
    }
    std::ostringstream out, err;
    WriteFileText(demo.In("ok.json"), "{}");
    EXPECT_EQ(RunCli({"import", demo.In("GONE.SMC"), demo.In("ok.json")}, out, err), 2) << err.str();
    EXPECT_EQ(demo.Bytes(), before);
}

}  // namespace
}  // namespace kelt::cli::test
