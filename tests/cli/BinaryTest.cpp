// The kelt-cli program itself: its exit codes, what it prints where, and
// that an error writes nothing.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>

#include "CliProcess.hpp"

namespace kelt::cli::test {
namespace {

TEST(CliProgram, VersionAndHelp) {
    DemoFolder demo;
    const Ran version = Cli(demo, "--version");
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 can only match at the start, so a result of 0 is a starts-with check.
    EXPECT_EQ(version.out.rfind("kelt-cli ", 0), 0u) << version.out;
    for (const char* command : {"export", "import", "diff"}) {
        const Ran help = Cli(demo, std::string(command) + " --help");
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("Usage: kelt-cli ") + command, 0), 0u) << help.out;
        EXPECT_TRUE(help.err.empty());
    }
    // No command, an unknown one and export without an image all exit 2, which these tests keep
    // apart from the 1 a failed run gives.
    const Ran none = Cli(demo, "");
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("Usage:"), std::string::npos);
    EXPECT_EQ(Cli(demo, "frobnicate").code, 2);
    EXPECT_EQ(Cli(demo, "export").code, 2);
}

TEST(CliProgram, ExportEditImport) {
    DemoFolder demo;
    const std::string doc = demo.In("demo.json");
    // Importing the unedited export changes no value, so the program says so and the image's
    // modification time stays as the fixture set it.
    ASSERT_EQ(Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(doc)).code, 0);
    const Ran same = Cli(demo, "import " + Quote(demo.Image()) + " " + Quote(doc));
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "no value differs: nothing was written\n");
    EXPECT_TRUE(demo.Untouched());

    std::string text = ReadFileText(doc);
    // Only the first occurrence is replaced, which turns one value from 199 into 250, so the dry
    // run lists exactly one line.
    const std::string from = "\"Energy\": 199", to = "\"Energy\": 250";
    text.replace(text.find(from), from.size(), to);
    WriteFileText(doc, text);
    const Ran dry = Cli(demo, "import " + Quote(demo.Image()) + " " + Quote(doc) + " --dry-run");
    EXPECT_EQ(dry.out, "settings Start-Up Energy: 199 \u2192 250\ndry run: nothing was written\n");
    EXPECT_TRUE(demo.Untouched());
    const Ran done = Cli(demo, "import " + Quote(demo.Image()) + " " + Quote(doc));
    EXPECT_EQ(done.code, 0) << done.err;
    // Bytes reads the whole file, so this offset counts from the file's first byte.
    EXPECT_EQ(demo.Bytes()[0xB4CE], 250);
    // With no -o the document goes to standard output, and it must match the edited text byte for
    // byte.
    EXPECT_EQ(Cli(demo, "export " + Quote(demo.Image())).out, text);  // what was imported is what exports
}

TEST(CliProgram, ExportWritesThroughLinksAndDevices) {
    DemoFolder demo;
    const std::string target = demo.In("target.json"), link = demo.In("link.json");
    WriteFileText(target, "old");
    // Export through the link must write the target and leave the link a link.
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(link)).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileText(target).rfind("{\n  \"image\"", 0), 0u);
    // A device stays a device: it is written to, never renamed over.
    const std::string device = demo.In("null");
    // Making a device node usually needs privilege, so the test skips here; the link checks above
    // have already run by then.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "no devices can be made here";
    EXPECT_EQ(Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(device)).code, 0);
    EXPECT_TRUE(std::filesystem::is_character_file(device));
}

// -o never replaces the image, under any of its names; a link planted at
// the old temporary name is not followed; the new file keeps the old one's
// permissions; a standard output that cannot take the document fails.
TEST(CliProgram, ExportNeverReplacesTheImageAndReportsAFullOutput) {
    // The image under three names: its own path, a symbolic link and a hard link. Each must be
    // refused with exit 1 and no write.
    DemoFolder demo;
    const std::string link = demo.In("link.SMC"), hard = demo.In("hard.SMC");
    std::filesystem::create_symlink(demo.Image(), link);
    std::filesystem::create_hard_link(demo.Image(), hard);
    for (const std::string& out : {demo.Image(), link, hard}) {
        const Ran r = Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(out));
        EXPECT_EQ(r.code, 1) << out;
        EXPECT_NE(r.err.find("is the image itself"), std::string::npos) << r.err;
        EXPECT_TRUE(demo.Untouched());
    }
    const std::string doc = demo.In("doc.json"), victim = demo.In("victim.txt");
    WriteFileText(doc, "old");
    ::chmod(doc.c_str(), 0600);
    WriteFileText(victim, "keep me");
    // A link at the temporary name points to victim; if export followed it, victim would lose its
    // text.
    std::filesystem::create_symlink(victim, doc + ".kelt-cli-tmp");
    ASSERT_EQ(Cli(demo, "export " + Quote(demo.Image()) + " -o " + Quote(doc)).code, 0);
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_EQ(ReadFileText(doc).rfind("{\n  \"image\"", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(doc.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A leftover file whose name starts with a dot counts as a temporary that was not removed.
    for (const auto& e : std::filesystem::directory_iterator(demo.In("")))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file stayed";

    // Writes to /dev/full fail for lack of space, so the program must exit 1 and name standard
    // output. system returns a wait status, which is decoded with WIFEXITED and WEXITSTATUS.
    const int full = std::system(
        (Quote(KELT_CLI) + " export " + Quote(demo.Image()) + " >/dev/full 2>" + Quote(demo.In("err.txt"))).c_str());
    EXPECT_TRUE(WIFEXITED(full) && WEXITSTATUS(full) == 1);
    EXPECT_NE(ReadFileText(demo.In("err.txt")).find("standard output"), std::string::npos);
    // A reader that stops early: told, not a silent death by signal.
    const int pipe =
        std::system(("(" + Quote(KELT_CLI) + " export " + Quote(demo.Image()) + " 2>" + Quote(demo.In("err2.txt")) +
                     "; echo $? >" + Quote(demo.In("code.txt")) + ") | head -c 1 >/dev/null")
                        .c_str());
    // A pipeline's status is that of its last command, head, so this is 0. The subshell saves the
    // program's own exit code to code.txt by echoing $?.
    EXPECT_EQ(pipe, 0);
    EXPECT_EQ(ReadFileText(demo.In("code.txt")), "1\n");
    EXPECT_NE(ReadFileText(demo.In("err2.txt")).find("Broken pipe"), std::string::npos);
}

TEST(CliProgram, DiffExitsLikeDiff) {
    DemoFolder a, b;
    EXPECT_EQ(Cli(a, "diff " + Quote(a.Image()) + " " + Quote(b.Image())).code, 0);
    // A document with just one species and one field is enough for import to change that field.
    WriteFileText(b.In("edit.json"), R"({"species": [{"index": 57, "damage": 99}]})");
    ASSERT_EQ(Cli(b, "import " + Quote(b.Image()) + " " + Quote(b.In("edit.json"))).code, 0);
    const Ran changed = Cli(a, "diff " + Quote(a.Image()) + " " + Quote(b.Image()));
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.out.find("species 57 Dragoon: damage "), std::string::npos) << changed.out;
    const Ran missing = Cli(a, "diff " + Quote(a.Image()) + " " + Quote(a.In("GONE.SMC")));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("GONE.SMC"), std::string::npos) << missing.err;
}

TEST(CliProgram, ErrorsNameTheFileAndWriteNothing) {
    DemoFolder demo;
    // The listing taken before the errors; once the test's own bad.json is gone, it must match
    // again.
    const auto files = demo.Files();
    const Ran noImage = Cli(demo, "export " + Quote(demo.In("GONE.SMC")) + " -o " + Quote(demo.In("out.json")));
    EXPECT_EQ(noImage.code, 1);
    EXPECT_NE(noImage.err.find("GONE.SMC"), std::string::npos) << noImage.err;
    EXPECT_TRUE(noImage.out.empty());

    // A hit-points value of 70000 is refused with exit 1, and the message names both the file and
    // the JSON path of the field.
    WriteFileText(demo.In("bad.json"), R"({"species": [{"index": 2, "hitPoints": 70000}]})");
    const Ran bad = Cli(demo, "import " + Quote(demo.Image()) + " " + Quote(demo.In("bad.json")));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("bad.json"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("/species/0/hitPoints"), std::string::npos) << bad.err;
    const Ran noDoc = Cli(demo, "import " + Quote(demo.Image()) + " " + Quote(demo.In("none.json")));
    EXPECT_EQ(noDoc.code, 2);  // a file that cannot be read, not a refused document
    EXPECT_NE(noDoc.err.find("none.json"), std::string::npos) << noDoc.err;
    std::filesystem::remove(demo.In("bad.json"));
    EXPECT_EQ(demo.Files(), files);
    EXPECT_TRUE(demo.Untouched());
}

// What only a process shows: the program ends with an exit code, never a
// signal, and never waits on or reads forever from what is not a document.
TEST(CliProgram, HostileInputsEndWithAnExitCode) {
    DemoFolder demo;
    const auto before = demo.Bytes();
    const auto files = demo.Files();
    const std::string fifo = demo.In("fifo.json");
    // No process writes to the FIFO, so opening it for reading would block; the case passes only
    // if the path is refused first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string deep = demo.In("deep.json");
    // The text is valid JSON nested 100000 levels deep, and it must be refused at 64 whether given
    // as a file or on standard input.
    WriteFileText(deep, std::string(100000, '[') + std::string(100000, ']'));
    const std::string image = Quote(demo.Image());
    struct Case {
        std::string args;
        int code;
        std::string told;
    };
    for (const Case& c : std::vector<Case>{
             {"import " + image + " " + Quote(fifo), 2, "not a regular file"},
             {"import " + image + " /dev/zero", 2, "not a regular file"},
             {"import " + image + " " + Quote(demo.In(".")), 2, "not a regular file"},
             {"import " + image + " - </dev/zero", 1, "larger than 64 MiB"},
             {"import " + image + " " + Quote(deep), 1, "nests deeper than 64"},
             {"import " + image + " - <" + Quote(deep), 1, "nests deeper than 64"},
         }) {
        const Ran r = Cli(demo, c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.args << "\n" << r.err;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(deep);
    EXPECT_EQ(demo.Files(), files);
    // After all six cases the image's bytes and the folder's files are exactly as before.
    EXPECT_EQ(demo.Bytes(), before);
    EXPECT_TRUE(demo.Untouched());
}

}  // namespace
}  // namespace kelt::cli::test
