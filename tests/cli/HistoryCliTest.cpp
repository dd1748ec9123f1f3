// kelt-cli history, undo, redo and revert, each in a process of its own as a
// user runs them one after another.

#include <cstdlib>

#include "CliProcess.hpp"
#include "cli/DocumentText.hpp"

namespace kelt::cli::test {
namespace {

// A document of the image with the start-up energy changed.
std::string EnergyDocument(DemoFolder& demo, const std::string& name, int from, int to) {
    // Exports the image to name and replaces only the first "Energy": from with to. If the text is
    // not found, the failure is recorded and the document is still written unchanged.
    const std::string doc = demo.In(name);
    EXPECT_EQ(Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(doc)).code, 0);
    std::string text = ReadFileText(doc);
    const std::string a = "\"Energy\": " + std::to_string(from), b = "\"Energy\": " + std::to_string(to);
    const auto at = text.find(a);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, a.size(), b);
    WriteFileText(doc, text);
    return doc;
}

TEST(CliHistory, ImportThenHistoryThenUndoGivesTheImageAsBefore) {
    DemoFolder demo;
    const std::string image = Quote(demo.Image());
    const auto before = demo.Bytes();
    // Before any import, history reports that no steps are kept, quoting the image path.
    EXPECT_EQ(Cli(demo, "history " + image).out, "no steps are kept for \"" + demo.Image() + "\" yet\n");

    const std::string doc = EnergyDocument(demo, "doc.json", 199, 250);
    // This one import becomes step 1 of the image's history.
    ASSERT_EQ(Cli(demo, "import " + image + " " + Quote(doc)).code, 0);
    const auto after = demo.Bytes();
    ASSERT_EQ(after[0xB4CE], 250);

    const Ran history = Cli(demo, "history " + image);
    EXPECT_EQ(history.code, 0) << history.err;
    // Each plain history line starts with the step number and two spaces.
    EXPECT_EQ(history.out.rfind("1  ", 0), 0u) << history.out;
    EXPECT_NE(history.out.find("  Import of doc.json: 1 value\n"), std::string::npos) << history.out;

    const Ran json = Cli(demo, "history " + image + " --json");
    ASSERT_EQ(json.code, 0) << json.err;
    const Json j = Json::parse(json.out);
    // Position 1 means one step is applied. The span's bytes are hex: C7 is 199 and FA is 250, the
    // energy before and after the import.
    EXPECT_EQ(j["position"], 1);
    ASSERT_EQ(j["steps"].size(), 1u);
    EXPECT_EQ(j["steps"][0]["number"], 1);
    EXPECT_EQ(j["steps"][0]["name"], "Import of doc.json: 1 value");
    EXPECT_EQ(j["steps"][0]["undone"], false);
    EXPECT_EQ(j["steps"][0]["time"].get<std::string>().size(), 20u);  // 2026-01-02T03:04:05Z
    ASSERT_EQ(j["steps"][0]["spans"].size(), 1u);
    EXPECT_EQ(j["steps"][0]["spans"][0]["offset"], "0xB4CE");
    EXPECT_EQ(j["steps"][0]["spans"][0]["before"], "C7");
    EXPECT_EQ(j["steps"][0]["spans"][0]["after"], "FA");

    const Ran undo = Cli(demo, "undo " + image);
    EXPECT_EQ(undo.code, 0) << undo.err;
    // The undone step stays in the history, marked undone, which is what redo needs.
    EXPECT_NE(undo.out.find("undone: 1  "), std::string::npos) << undo.out;
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_NE(Cli(demo, "history " + image).out.find("Import of doc.json: 1 value  (undone)\n"), std::string::npos);

    ASSERT_EQ(Cli(demo, "redo " + image).code, 0);
    EXPECT_EQ(demo.Bytes(), after);
}

TEST(CliHistory, RefusalsExitNonZeroSayWhyAndWriteNothing) {
    DemoFolder demo;
    const std::string image = Quote(demo.Image());
    // The second import changes 250 to 251 on the same byte, so step 2 depends on what step 1 left
    // there.
    ASSERT_EQ(Cli(demo, "import " + image + " " + Quote(EnergyDocument(demo, "a.json", 199, 250))).code, 0);
    ASSERT_EQ(Cli(demo, "import " + image + " " + Quote(EnergyDocument(demo, "b.json", 250, 251))).code, 0);
    const auto now = demo.Bytes();
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // Bad arguments exit 2 and refusals exit 1. Every case must print its reason to standard
    // error, print nothing to standard output and leave the bytes as they are.
    const Case cases[] = {
        {"redo " + image, 1, "nothing to redo"},
        {"undo " + image + " --steps 3", 1, "only 2 step(s) can be undone"},
        {"revert " + image + " 7", 1, "there is no step 7"},
        {"revert " + image + " 1", 1, "the later step \"Import of b.json: 1 value\" (step 2)"},
        {"undo " + image + " --steps 0", 2, "whole number from 1 up"},
        {"undo " + image + " --steps", 2, "not an option here"},
        {"revert " + image, 2, "an image and a step number"},
        {"history", 2, "which image?"},
    };
    for (const Case& c : cases) {
        const Ran r = Cli(demo, c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_EQ(demo.Bytes(), now) << c.args;
    }
    // Another program's change of the step's byte stops the undo.
    auto changed = now;
    // Undo compares the image's byte with what the last step left, FB (251), and refuses because
    // the byte is now 07. 46286 is 0xB4CE in decimal.
    changed[0xB4CE] = 7;
    kelt::test::WriteFileBytes(demo.Image(), changed);
    const Ran r = Cli(demo, "undo " + image);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("46286 (0xB4CE) the image holds 07 where the step left FB"), std::string::npos) << r.err;
    EXPECT_EQ(demo.Bytes(), changed);

    // The top-level help lists each command followed by IMAGE, and each command's own --help
    // starts with its usage line.
    const Ran help = Cli(demo, "--help");
    for (const char* command : {"history", "undo", "redo", "revert"}) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " IMAGE"), std::string::npos) << command;
        EXPECT_EQ(Cli(demo, std::string(command) + " --help").out.rfind(std::string("Usage: kelt-cli ") + command, 0),
                  0u);
    }
}

// Revert adds step 3 instead of removing step 1, and sets back only the byte step 1 changed.
TEST(CliHistory, RevertTakesBackAnOldStepAndKeepsTheLaterOnes) {
    DemoFolder demo;
    const std::string image = Quote(demo.Image());
    const auto before = demo.Bytes();
    ASSERT_EQ(Cli(demo, "import " + image + " " + Quote(EnergyDocument(demo, "a.json", 199, 250))).code, 0);
    // A second step elsewhere: the first species' hit points, through the document.
    const std::string doc = demo.In("b.json");
    ASSERT_EQ(Cli(demo, "export " + image + " -o " + Quote(doc)).code, 0);
    std::string text = ReadFileText(doc);
    const auto at = text.find("\"hitPoints\": ");
    ASSERT_NE(at, std::string::npos);
    // The number runs up to the next comma or closing brace, so key and value are replaced
    // together and the first hit-points field becomes 1234.
    const auto end = text.find_first_of(",}", at);
    text.replace(at, end - at, "\"hitPoints\": 1234");
    WriteFileText(doc, text);
    ASSERT_EQ(Cli(demo, "import " + image + " " + Quote(doc)).code, 0);
    const auto both = demo.Bytes();

    const Ran r = Cli(demo, "revert " + image + " 1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("new step: 3  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Revert of Import of a.json: 1 value"), std::string::npos) << r.out;
    auto expected = both;
    // Only the energy byte returns to its old value; the hit points from step 2 stay.
    expected[0xB4CE] = before[0xB4CE];
    EXPECT_EQ(demo.Bytes(), expected);
}

// The patch is made from the image to a copy carrying the energy edit, then applied to the image
// itself.
TEST(CliHistory, APatchAppliedInPlaceIsOneStepNamedAfterIt) {
    DemoFolder demo;
    const std::string image = Quote(demo.Image()), copy = demo.In("B.SMC");
    const auto before = demo.Bytes();
    std::filesystem::copy_file(demo.Image(), copy);
    ASSERT_EQ(Cli(demo, "import " + Quote(copy) + " " + Quote(EnergyDocument(demo, "a.json", 199, 250))).code, 0);
    const std::string patch = demo.In("hack.bps");
    ASSERT_EQ(Cli(demo, "patch make " + image + " " + Quote(copy) + " -o " + Quote(patch)).code, 0);
    ASSERT_EQ(Cli(demo, "patch apply " + image + " " + Quote(patch)).code, 0);
    EXPECT_NE(Cli(demo, "history " + image).out.find("  Patch hack.bps\n"), std::string::npos);
    ASSERT_EQ(Cli(demo, "undo " + image).code, 0);
    EXPECT_EQ(demo.Bytes(), before);
}

// An expanded hack: the patch grows the image by 1 MiB in one step, and
// undo gives the image its old size and bytes back, redo the expanded ones.
TEST(CliHistory, AnExpandingPatchIsOneStepThatUndoAndRedoTakeBothWays) {
    DemoFolder demo;
    const std::string image = Quote(demo.Image()), grown = demo.In("BIG.SMC");
    const auto before = demo.Bytes();
    auto after = before;
    // Each appended byte is i*7 + (i >> 12) cut to 8 bits, so the 1 MiB of new data varies instead
    // of being one repeated value.
    for (std::size_t i = 0; i < (1u << 20); ++i) after.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 12)));
    after[0x200 + 0x7FDC] ^= 0x55;  // a byte of the old part changes too
    kelt::test::WriteFileBytes(grown, after);
    const std::string patch = demo.In("expand.bps");
    ASSERT_EQ(Cli(demo, "patch make " + image + " " + Quote(grown) + " -o " + Quote(patch)).code, 0);
    const Ran applied = Cli(demo, "patch apply " + image + " " + Quote(patch));
    ASSERT_EQ(applied.code, 0) << applied.err;
    EXPECT_EQ(demo.Bytes(), after);
    const std::string sizes =
        "size " + std::to_string(before.size() - 512) + " -> " + std::to_string(after.size() - 512) + " bytes";
    EXPECT_NE(Cli(demo, "history " + image).out.find("  Patch expand.bps (" + sizes + ")\n"), std::string::npos);
    const Ran json = Cli(demo, "history " + image + " --json");
    EXPECT_NE(json.out.find("\"after\": " + std::to_string(after.size() - 512)), std::string::npos) << json.out;

    const Ran undone = Cli(demo, "undo " + image);
    ASSERT_EQ(undone.code, 0) << undone.err;
    EXPECT_EQ(demo.Bytes(), before);
    ASSERT_EQ(Cli(demo, "redo " + image).code, 0);
    EXPECT_EQ(demo.Bytes(), after);
    // Another program cuts the image back to its old size: undo finds the
    // size changed and writes nothing.
    kelt::test::WriteFileBytes(demo.Image(), before);
    const Ran refused = Cli(demo, "undo " + image);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Patch expand.bps"), std::string::npos) << refused.err;
    EXPECT_EQ(demo.Bytes(), before);
}

}  // namespace
}  // namespace kelt::cli::test
