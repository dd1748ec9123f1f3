// The door lines, each changed as Place Door changes it.
#include "cli/ImportPlanner.hpp"

#include <cctype>
#include <map>
#include <span>

#include "core/image/HexText.hpp"
#include "core/mapper/DoorEdit.hpp"

namespace kelt::cli::importer {

namespace {

// Turns each pair of hex digits into one byte, in order: the first two digits fill b[0], the next
// two b[1], and so on. The caller has already checked for 16 hex digits.
DoorBytes BytesOfLine(std::string_view digits) {
    DoorBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(HexTextValue(digits.substr(2 * i, 2)));
    return b;
}

}  // namespace

void PlanDoors(PlanContext& ctx, const Json& list, const std::string& path) {
    ExpectArray(list, path, "the door lines");
    // Maps a position to the line's index in the model. If two lines share a position, emplace
    // keeps the first index.
    std::map<std::int32_t, std::size_t> byPosition;
    for (std::size_t i = 0; i < ctx.plan.before.doors.size(); ++i)
        byPosition.emplace(ctx.plan.before.doors[i].position, i);
    // Maps a line index to the entry's pointer and upper-cased text, so a line listed twice must
    // give the same bytes both times.
    std::map<std::size_t, std::pair<std::string, std::string>> given;
    // Door lines overlap: every byte a line gives, changed or not, must be
    // what each other line that holds it gives, or the document says two
    // things about one byte.
    std::map<std::int64_t, std::pair<std::uint8_t, std::string>> bytesGiven;
    struct ChangedLine {
        std::size_t line;
        DoorBytes wanted;
        std::string path, bytesPath;
    };
    std::vector<ChangedLine> changed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string ep = PointerTo(path, i);
        ExpectObject(e, ep, "a door line");
        OnlyMembers(e, ep, {"position", "bytes"});
        if (!e.contains("position")) Refuse(ep, "a door line names its position");
        const std::int64_t position = ctx.Whole(e["position"], PointerTo(ep, "position"), 0, INT32_MAX);
        const auto found = byPosition.find(static_cast<std::int32_t>(position));
        // A position must name a line the scan found. The range test covers a value that the int32
        // cast would have changed.
        if (position < 0 || position > INT32_MAX || found == byPosition.end())
            Refuse(PointerTo(ep, "position"), "no door line of the scan is at " + Str(position));
        // An entry with only a position is checked, but it is neither given nor changed.
        if (!e.contains("bytes")) continue;
        const std::string bp = PointerTo(ep, "bytes");
        const Json& b = e["bytes"];
        // A non-string gives empty text, so it fails with the same message as text of the wrong
        // length.
        std::string text = b.is_string() ? b.get<std::string>() : "";
        if (text.size() != 2 * kDoorWindowSize || !HexDigitsOnly(text))
            Refuse(bp, "a door line is 16 hex digits, its 8 bytes in image order");
        // Upper-cased so that "0a" and "0A" compare equal when one line is listed twice.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t li = found->second;
        const auto [it, fresh] = given.try_emplace(li, ep, text);
        if (!fresh && it->second.second != text) Refuse(bp, "disagrees with the same line at " + it->second.first);
        const DoorEntry& before = ctx.plan.before.doors[li];
        const DoorBytes wanted = BytesOfLine(text);
        ctx.GivenValue(ImportPlan::Given::Kind::Door, li, bp);
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            // Byte k of a line lies at position - 1 + k, so a line at 0x100 covers 0xFF to 0x106.
            const std::int64_t at = before.position - 1 + static_cast<std::int64_t>(k);
            const auto [b, first] = bytesGiven.try_emplace(at, wanted[k], bp);
            if (!first && b->second.first != wanted[k])
                Refuse(b->second.second + " and " + bp,
                       "door lines that share the byte at " + OffsetText(at) + " give it as " +
                           HexBytesText(std::span(&b->second.first, 1)) + " and " +
                           HexBytesText(std::span(&wanted[k], 1)) + "; make them agree");
        }
        // Unchanged lines still count as given and still claim their bytes above.
        if (wanted == before.bytes) continue;
        changed.push_back({li, wanted, ep, bp});
    }
    // A line is changed as Place Door changes it, or else only in bytes
    // a line that is so changed writes: the line shows what sharing
    // those bytes does to it, as the export after the import will.
    std::map<std::int64_t, bool> placedBytes;  // byte offset: written by a line Place Door accepts
    std::vector<std::string> refusals(changed.size());
    // First pass: a line that PlacedDoorLine gives back exactly as wanted marks every byte it
    // changes in placedBytes. Any other line keeps a reason: Place Door's own, or the cap bytes it
    // would figure.
    for (std::size_t n = 0; n < changed.size(); ++n) {
        const ChangedLine& c = changed[n];
        const DoorEntry& before = ctx.plan.before.doors[c.line];
        std::string why;
        const auto placed = PlacedDoorLine(before.bytes, c.wanted, why);
        if (placed && *placed == c.wanted) {
            for (std::size_t k = 0; k < c.wanted.size(); ++k)
                if (c.wanted[k] != before.bytes[k])
                    placedBytes[before.position - 1 + static_cast<std::int64_t>(k)] = true;
            continue;
        }
        refusals[n] = !placed ? why
                              : "bytes 4 and 5 (the door cap) are " + HexBytesText(std::span(*placed).subspan(4, 2)) +
                                    " for this side and room cell: Place Door figures them";
    }
    // Second pass: a line with a reason is refused only for a changed byte that no accepted line
    // changes. A line altered only in an accepted neighbour's bytes passes and is recorded like
    // the rest.
    for (std::size_t n = 0; n < changed.size(); ++n) {
        const ChangedLine& c = changed[n];
        const DoorEntry& before = ctx.plan.before.doors[c.line];
        if (!refusals[n].empty())
            for (std::size_t k = 0; k < c.wanted.size(); ++k)
                if (c.wanted[k] != before.bytes[k] &&
                    !placedBytes.count(before.position - 1 + static_cast<std::int64_t>(k)))
                    Refuse(c.bytesPath, refusals[n]);
        ctx.plan.after.doors[c.line] = DoorEntry{c.wanted, before.position};
        ctx.Changed("door " + Str(static_cast<std::int64_t>(c.line)), c.path);
    }
}

}  // namespace kelt::cli::importer
