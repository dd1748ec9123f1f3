// The intro text, as Save Text writes it.
#include "cli/ImportPlanner.hpp"

#include "core/introtext/IntroCharTable.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"

namespace kelt::cli::importer {

void PlanIntroText(PlanContext& ctx, const Json& j, const std::string& path) {
    if (!j.is_string())
        Refuse(path, "is " + std::string(j.type_name()) + ", but the intro text is one text with line breaks");
    std::string box = j.get<std::string>();
    // Each "\r\n" loses its "\r", so a Windows line break counts as one break. A lone "\r" stays
    // and is checked as a character.
    for (std::size_t at; (at = box.find("\r\n")) != std::string::npos;) box.erase(at, 1);
    box = IntroUpperCase(box);
    // column and characters count UTF-8 characters, not bytes. Continuation bytes (10xxxxxx) are
    // skipped and n gathers them into one character, so the two-byte middle dot is one column.
    int line = 1, column = 0, characters = 0;
    for (std::size_t i = 0; i < box.size(); ++i) {
        const auto c = static_cast<unsigned char>(box[i]);
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;  // the rest of a character already counted
        ++column;
        ++characters;
        std::size_t n = 1;
        while (i + n < box.size() && (static_cast<unsigned char>(box[i + n]) & 0xC0) == 0x80) ++n;
        const std::string_view one = std::string_view(box).substr(i, n);
        // "#" is always accepted: it keeps the character the region already holds there.
        if (one == "#" || IntroCodeOfCharText(one)) continue;
        Refuse(path, "line " + Str(line) + ", column " + Str(column) +
                         ": a character the intro cannot show; it shows A to Z, 0 to 9, space and . , \u00B7 ' : "
                         "! and \"#\" keeps a character as it is");
    }
    if (characters > kIntroRecordCount)
        Refuse(path,
               "has " + Str(characters) + " characters, but the intro has room for 780 (line breaks not counted)");
    // What Save Text writes: the box's text upper-cased, without its line breaks.
    const std::string written = RemoveLineBreaks(IntroTextFromBox(box));
    std::vector<std::uint8_t> region = ctx.plan.before.intro;
    // Writes into a copy of the image's region. kept holds 0-based character indexes that fell on
    // script records; the first one is reported, 1-based.
    const IntroWriteResult result = WriteIntroTextToRegion(region, written);
    if (!result.kept.empty())
        Refuse(path, "character " + Str(result.kept.front() + 1) +
                         " (line breaks not counted) falls on a record that holds the intro's script, not a "
                         "character; keep \"#\" there");
    // A text that leaves the region's bytes as they are is no change and records nothing.
    if (region == ctx.plan.before.intro) return;
    ctx.plan.after.intro = std::move(region);
    ctx.plan.introText = written;
    ctx.Changed("intro", path);
}

}  // namespace kelt::cli::importer
