/*
 * Runs kelt-cli's history, undo, redo and revert commands. Each Run function checks its own
 * arguments and throws std::invalid_argument for a usage mistake. It then opens the image through
 * ChooseForCli and leaves the work to the core history calls (ReadHistory, UndoSteps, RedoSteps,
 * RevertStep), printing the steps they give back with Line. WholeNumber and ParseSteps hold the
 * argument rules that undo, redo and revert share. TimeText turns a step's stored seconds into
 * local time for text lines or UTC for the JSON document. Each Run function here returns 0 and
 * catches nothing.
 */
#include "cli/HistoryCommands.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "cli/ChosenImage.hpp"
#include "cli/DocumentText.hpp"
#include "core/image/HexText.hpp"
#include "core/image/History.hpp"

namespace kelt::cli {

// These usage texts are exported through HistoryCommands.hpp and describe the rules the Run
// functions below apply, so a change to the parsing should change the text too.
const char* const kHistoryHelp =
    "Usage: kelt-cli history IMAGE [--json]\n"
    "Prints the steps kept for IMAGE (every action that changed its bytes, in\n"
    "the windows or by kelt-cli), newest first, one a line: its number, its\n"
    "local time and its name; a step that was undone is marked (undone).\n"
    "--json prints a document instead: the position (how many of the oldest\n"
    "steps are done) and every step, oldest first, with its number, time\n"
    "(UTC), name, whether it is undone, and its spans (offset, and the bytes\n"
    "before and after, in hex).\n"
    "Exit status: 0 done, 1 failed, 2 unusable arguments.\n";

const char* const kUndoHelp =
    "Usage: kelt-cli undo IMAGE [--steps N]\n"
    "Takes back the newest N steps that are done (1 unless told), in one\n"
    "action on the image: each writes its before bytes back. Refused, writing\n"
    "nothing, where the image no longer holds what a step wrote at every byte\n"
    "of it (another program changed it); the message says where and what the\n"
    "image holds now. An undone step can be redone until a new step is made.\n"
    "Exit status: 0 done, 1 refused or failed, 2 unusable arguments.\n";

const char* const kRedoHelp =
    "Usage: kelt-cli redo IMAGE [--steps N]\n"
    "Does the oldest N undone steps again (1 unless told), in one action on\n"
    "the image. Refused, writing nothing, where the image no longer holds\n"
    "what a step found there.\n"
    "Exit status: 0 done, 1 refused or failed, 2 unusable arguments.\n";

const char* const kRevertHelp =
    "Usage: kelt-cli revert IMAGE STEP\n"
    "Takes back one done step, by its number (kelt-cli history shows them),\n"
    "while the later steps stay: its before bytes are written back as a new\n"
    "step, \"Revert of\" and its name. Refused, writing nothing, when a later\n"
    "step that is done wrote over the same bytes (the message names it), or\n"
    "another program changed them.\n"
    "Exit status: 0 done, 1 refused or failed, 2 unusable arguments.\n";

namespace {

// Accepts only text that from_chars reads in full as a number of 1 or more. "3x" stops early, "+3"
// and " 3" are not read at all, "0" and "-2" fall below 1, and a value past int64 sets an error
// code. Each of these is refused, with what and the text in the message.
std::int64_t WholeNumber(const std::string& text, const std::string& what) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        throw std::invalid_argument(what + " must be a whole number from 1 up, not \"" + text + "\"");
    return n;
}

// Formats the seconds as a std::time_t, in UTC with a trailing Z for the document or in local time
// for text. If the conversion gives null, parts stays zeroed and the text reads 1900-01-00
// 00:00:00; snprintf keeps the result within buf either way.
std::string TimeText(std::int64_t seconds, bool utc) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // One thread: the static result of either call is safe here.
    if (const std::tm* p = utc ? std::gmtime(&t) : std::localtime(&t)) parts = *p;
    char buf[40];
    std::snprintf(buf, sizeof buf, utc ? "%04d-%02d-%02dT%02d:%02d:%02dZ" : "%04d-%02d-%02d %02d:%02d:%02d",
                  parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buf;
}

// The image, and the count of --steps (1 unless given).
struct Target {
    std::string image;
    std::int64_t steps = 1;
};

// Scans args in any order. --steps takes the next argument as its count, and a later --steps
// overrides an earlier one. --steps as the last argument is refused as not an option. A lone "-"
// is taken as an image name, since only longer dash words count as options.
Target ParseSteps(const std::vector<std::string>& args, const std::string& command) {
    Target t;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--steps" && i + 1 < args.size())
            t.steps = WholeNumber(args[++i], command + ": --steps");
        else if (args[i] == "--steps" || (args[i].size() > 1 && args[i][0] == '-'))
            throw std::invalid_argument(command + ": " + args[i] + " is not an option here");
        else if (t.image.empty())
            t.image = args[i];
        else
            throw std::invalid_argument(command + ": one image at a time");
    }
    if (t.image.empty()) throw std::invalid_argument(command + ": which image?");
    // The Run functions cast steps to int, so anything above int's maximum, such as --steps
    // 3000000000, is refused here rather than wrapped.
    if (t.steps > std::numeric_limits<int>::max()) throw std::invalid_argument(command + ": --steps is too large");
    return t;
}

// Gives the number, local time and name, two spaces apart, and is shared by history's text listing
// and the undo, redo and revert reports. A step that changed the image's size adds its size change
// in parentheses.
std::string Line(const Step& s) {
    std::string line = std::to_string(s.number) + "  " + TimeText(s.time, false) + "  " + s.name;
    if (s.Resized()) line += " (" + SizeChangeText(s) + ")";
    return line;
}

}  // namespace

int RunHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string image;
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json")
            json = true;
        else if (a.size() > 1 && a[0] == '-')
            throw std::invalid_argument("history: " + a + " is not an option here");
        else if (image.empty())
            image = a;
        else
            throw std::invalid_argument("history: one image at a time");
    }
    if (image.empty()) throw std::invalid_argument("history: which image?");
    const History h = ReadHistory(ChooseForCli(image, &err));
    if (json) {
        Json doc = Json::object();
        doc["image"] = NameOf(image);
        doc["position"] = h.position;
        Json steps = Json::array();
        for (std::size_t i = 0; i < h.steps.size(); ++i) {
            const Step& s = h.steps[i];
            Json spans = Json::array();
            for (const JournalSpan& span : s.spans)
                spans.push_back({{"offset", "0x" + HexDigits(span.offset)},
                                 {"before", HexBytesText(span.before)},
                                 {"after", HexBytesText(span.after)}});
            Json step = {{"number", s.number},
                         {"time", TimeText(s.time, true)},
                         {"name", s.name},
                         {"undone", h.Undone(i)},
                         {"spans", std::move(spans)}};
            // Cartridge bytes, as the text line says them.
            if (s.Resized())
                step["size"] = {{"before", s.sizeBefore - kCopierHeaderSize},
                                {"after", s.sizeAfter - kCopierHeaderSize}};
            steps.push_back(std::move(step));
        }
        doc["steps"] = std::move(steps);
        // Indents by two, leaves non-ASCII as UTF-8, and replaces invalid UTF-8 in a name with
        // U+FFFD instead of throwing.
        out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (h.steps.empty()) out << "no steps are kept for \"" << image << "\" yet\n";
    // Counts down from the size with i-- > 0, so the newest step prints first and size_t never
    // wraps. With 3 steps, indexes 2, 1, 0 print; an empty history prints only the note above.
    for (std::size_t i = h.steps.size(); i-- > 0;) out << Line(h.steps[i]) << (h.Undone(i) ? "  (undone)" : "") << "\n";
    return 0;
}

int RunUndo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Target t = ParseSteps(args, "undo");
    ImageFile file = ChooseForCli(t.image, &err);
    // ParseSteps has capped steps to int's range, so the cast keeps its value. Each step the core
    // call takes back is printed.
    for (const Step& s : UndoSteps(file, static_cast<int>(t.steps))) out << "undone: " << Line(s) << "\n";
    return 0;
}

int RunRedo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Target t = ParseSteps(args, "redo");
    ImageFile file = ChooseForCli(t.image, &err);
    for (const Step& s : RedoSteps(file, static_cast<int>(t.steps))) out << "redone: " << Line(s) << "\n";
    return 0;
}

int RunRevert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    for (const std::string& a : args) {
        // Only "-" followed by more text is an option here; every other word, a lone "-" included,
        // is positional.
        if (a.size() > 1 && a[0] == '-') throw std::invalid_argument("revert: " + a + " is not an option here");
        names.push_back(a);
    }
    // Exactly two positionals, image first. WholeNumber then refuses a step number below 1 before
    // the image is opened.
    if (names.size() != 2) throw std::invalid_argument("revert: an image and a step number, in that order");
    const std::int64_t number = WholeNumber(names[1], "revert: STEP");
    ImageFile file = ChooseForCli(names[0], &err);
    const Step s = RevertStep(file, number);
    out << "new step: " << Line(s) << "\n";
    return 0;
}

}  // namespace kelt::cli
