/*
 * Turns two image models into readable change lines and counts the differing bytes that no model
 * value covers. DiffImages drives it. It compares the two images block by block. Only when a block
 * differs or the spans disagree does it build both models and pass them to DescribeChanges. It
 * then merges both models' KnownRanges and hands each differing block, with those ranges shifted
 * to the block's start, to DifferingBytesOutside. The section helpers append to one shared vector,
 * so the order they are called in is the order of the report.
 */
#include "core/gamemodel/DiffModels.hpp"

#include <algorithm>
#include <cstring>

#include "core/image/HexText.hpp"
#include "core/introtext/IntroCharTable.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

const char* const kArrow = " \u2192 ";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Shows a colour word as its three channels, in the form "(31, 20, 0)". Callers pass the word with
// bit 15 already masked off.
std::string ColourText(int word) {
    const ColourChannels c = SplitColourWord(word);
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

std::string TimerText(const std::array<std::uint8_t, 2>& bytes) {
    return HexByteText(bytes[1]) + ":" + HexByteText(bytes[0]);  // BCD: the hex digits are the decimal ones
}

// Names the character of intro record k. Its code is the little-endian word in the record's second
// and third bytes. It is shown quoted when IntroCharOfCode knows it, and as a hex code otherwise.
std::string IntroCharText(const std::vector<std::uint8_t>& region, int k) {
    const std::size_t at = static_cast<std::size_t>(k) * kIntroRecordSize;
    const auto code = static_cast<std::uint16_t>(region[at + 1] | region[at + 2] << 8);
    if (const auto c = IntroCharOfCode(code)) return Quoted(std::string(*c));
    return "code " + HexWordText(code);
}

// Reports the copier-header state and the internal title; when both are equal it adds nothing.
void Image(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    if (a.image.headered != b.image.headered)
        out.push_back(std::string("image: ") + (a.image.headered ? "copier header" : "no copier header") + kArrow +
                      (b.image.headered ? "copier header" : "no copier header"));
    if (a.image.title != b.image.title)
        out.push_back("image title: " + Quoted(a.image.title) + kArrow + Quoted(b.image.title));
}

// Each catalogue species yields up to four lines, one per field, in kSpeciesFields order. Species
// whose records share bytes each get their own line for the same change.
void Species(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    for (const SpeciesEntry& e : SpeciesCatalogue())
        for (int f = 0; f < 4; ++f) {
            const auto va = SpeciesFieldValue(a.values, e.index, f), vb = SpeciesFieldValue(b.values, e.index, f);
            if (va != vb)
                out.push_back("species " + std::to_string(e.index) + " " + std::string(e.name) + ": " +
                              std::string(kSpeciesFields[static_cast<std::size_t>(f)].words) + " " +
                              std::to_string(va) + kArrow + std::to_string(vb));
        }
}

void Settings(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    for (const SettingMember& m : kSettingMembers) {
        const auto row = static_cast<std::size_t>(SettingRowOf(m));
        const std::string name = "settings " + std::string(m.group) + " " + std::string(SettingCaption(m)) + ": ";
        // A Word setting compares SettingWords at its row. Every other kind compares the two timer
        // bytes at that row, which TimerText shows as the high byte, a colon, then the low byte.
        if (GameSettings()[row].kind == SettingKind::Word) {
            if (a.values.SettingWords[row] != b.values.SettingWords[row])
                out.push_back(name + std::to_string(a.values.SettingWords[row]) + kArrow +
                              std::to_string(b.values.SettingWords[row]));
        } else if (a.values.TimerBytes[row] != b.values.TimerBytes[row]) {
            out.push_back(name + TimerText(a.values.TimerBytes[row]) + kArrow + TimerText(b.values.TimerBytes[row]));
        }
    }
}

void Palettes(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    for (std::size_t s = 0; s < kSuitTable.size(); ++s)
        for (std::size_t i = 0; i < kSuitColourCount; ++i) {
            const std::string name = std::string(kSuitTable[s].name) + " colour " + std::to_string(i) + ": ";
            // Only the low 15 bits count as the colour, so two words that differ only in bit 15
            // give no colour line. The else-if chain gives at most one line per colour: a changed
            // colour hides any difference in its copies, and the palette copies are checked before
            // the suit-loading ones.
            const int wa = a.suits[s].colours[i] & 0x7FFF, wb = b.suits[s].colours[i] & 0x7FFF;
            if (wa != wb)
                out.push_back(name + ColourText(wa) + kArrow + ColourText(wb));
            else if (a.suits[s].places[i] != b.suits[s].places[i])
                out.push_back(name + "its copies in the further palettes differ");
            else if (a.suits[s].loading[i] != b.suits[s].loading[i])
                out.push_back(name + "its further copies in the suit-loading effect differ");
        }
}

void Intro(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    // Each record holds the line value in its first byte and the character code in the next two.
    // One record can therefore give two lines, the character line first.
    for (int k = 0; k < kIntroRecordCount; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * kIntroRecordSize;
        const std::string name = "intro text character " + std::to_string(k + 1) + ": ";
        if (a.intro[at + 1] != b.intro[at + 1] || a.intro[at + 2] != b.intro[at + 2])
            out.push_back(name + IntroCharText(a.intro, k) + kArrow + IntroCharText(b.intro, k));
        if (a.intro[at] != b.intro[at])
            out.push_back(name + "line value " + std::to_string(a.intro[at]) + kArrow + std::to_string(b.intro[at]));
    }
}

// KillCount's result is optional; an empty one reads "none shown".
std::string KillText(const PopulationRows& rows) {
    const auto k = KillCount(rows);
    return k ? std::to_string(*k) : "none shown";
}

void Rooms(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    // Lists are paired by position, so the comparison depends on both models listing rooms in the
    // same order. Lists past the shorter model's end get no lines, and each name comes from the
    // first model.
    for (std::size_t r = 0; r < std::min(a.rooms.size(), b.rooms.size()); ++r) {
        const RoomList& la = a.rooms[r];
        const RoomList& lb = b.rooms[r];
        const std::string name = RoomUseName({la.room, la.state});
        if (la.endRow != lb.endRow)
            out.push_back(name + ": " + std::to_string(la.endRow) + " enemies" + kArrow + std::to_string(lb.endRow));
        // Rows are compared only below both end markers; a different marker row shows up in the
        // enemy-count line above.
        for (int j = 0; j < std::min(la.endRow, lb.endRow); ++j)
            for (const EnemyField& f : kEnemyFields) {
                const EnemyRow& ra = la.rows[static_cast<std::size_t>(j)];
                const EnemyRow& rb = lb.rows[static_cast<std::size_t>(j)];
                if (RowField(ra, f.column) != RowField(rb, f.column))
                    out.push_back(name + ", enemy " + std::to_string(j) + ": " + std::string(f.member) + " " +
                                  EnemyFieldText(ra, f) + kArrow + EnemyFieldText(rb, f));
            }
        // The kill count is compared on its own, after the rows, so it gives at most one line per
        // list.
        if (KillCount(la.rows) != KillCount(lb.rows))
            out.push_back(name + ": kill count " + KillText(la.rows) + kArrow + KillText(lb.rows));
    }
}

void Doors(const ImageModel& a, const ImageModel& b, std::vector<std::string>& out) {
    // Door entries are paired by index and named by the first model's position, with both sides'
    // whole byte windows in hex.
    for (std::size_t i = 0; i < std::min(a.doors.size(), b.doors.size()); ++i)
        if (a.doors[i].bytes != b.doors[i].bytes)
            out.push_back("door line " + std::to_string(a.doors[i].position) + ": " + HexBytesText(a.doors[i].bytes) +
                          kArrow + HexBytesText(b.doors[i].bytes));
}

}  // namespace

// Compares section by section; an empty result means the two models agree in every value these
// sections compare.
std::vector<std::string> DescribeChanges(const ImageModel& a, const ImageModel& b) {
    std::vector<std::string> out;
    Image(a, b, out);
    Species(a, b, out);
    Settings(a, b, out);
    Palettes(a, b, out);
    Intro(a, b, out);
    Rooms(a, b, out);
    Doors(a, b, out);
    return out;
}

// Counts the differing bytes outside the ranges, plus the length difference of the two vectors.
// Example: a of 10 bytes, b of 12, known [{4, 8}]. The count starts at 2. A difference at 6 finds,
// through upper_bound, the last range starting at or before 6, which is {4, 8`}; since 6 < 8 it is
// not counted. A difference at 8 is counted. The search needs `known` sorted by first and
// non-overlapping.
std::int64_t DifferingBytesOutside(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                   const std::vector<ByteRange>& known) {
    const std::size_t common = std::min(a.size(), b.size());
    std::int64_t count = static_cast<std::int64_t>(std::max(a.size(), b.size()) - common);
    // Equal blocks are skipped whole: the images mostly agree.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t at = 0; at < common; at += kBlock) {
        const std::size_t n = std::min(kBlock, common - at);
        if (std::memcmp(a.data() + at, b.data() + at, n) == 0) continue;
        for (std::size_t i = at; i < at + n; ++i) {
            if (a[i] == b[i]) continue;
            const auto offset = static_cast<std::int64_t>(i);
            const auto it = std::upper_bound(known.begin(), known.end(), offset,
                                             [](std::int64_t o, const ByteRange& r) { return o < r.first; });
            const bool inside = it != known.begin() && offset < std::prev(it)->end;
            if (!inside) ++count;
        }
    }
    return count;
}

DiffResult DiffImages(ImageFile a, ImageFile b) {
    // One action on each image, both open together. Each is read once, in
    // blocks compared as they come (no copy of either image is kept beside
    // the one the image layer keeps); the models, whose readers then find
    // their bytes read, are only built when something differs.
    const std::string& pathA = a.Path();
    const std::string& pathB = b.Path();
    RomImage imageA(a);
    RomImage imageB(b);
    constexpr std::int64_t kBlock = 64 * 1024;
    // In the program's offsets, where a headered and an unheadered image
    // hold the same cartridge byte at the same offset.
    const std::int64_t first = std::max(imageA.FirstOffset(), imageB.FirstOffset());
    const std::int64_t common = std::min(imageA.Size(), imageB.Size());
    std::vector<std::int64_t> differing;  // blocks
    // Blocks run from `first` to the end of the shorter image in 64 KiB steps, the last one
    // possibly shorter. Only each differing block's start is kept, and that block is read again
    // from both images below.
    for (std::int64_t at = first; at < common; at += kBlock) {
        const std::int64_t n = std::min(kBlock, common - at);
        if (imageA.ReadRecord(at, n) != imageB.ReadRecord(at, n)) differing.push_back(at);
    }
    DiffResult result;
    // Images with the same span and no differing block give no lines and skip building the models.
    // A different size or first offset builds them even when every compared block agrees.
    const bool sameSpan = imageA.Size() == imageB.Size() && imageA.FirstOffset() == imageB.FirstOffset();
    if (!differing.empty() || !sameSpan) {
        const ImageModel modelA = ReadImageModel(imageA, pathA);
        const ImageModel modelB = ReadImageModel(imageB, pathB);
        result.lines = DescribeChanges(modelA, modelB);
        // Ranges from both models are merged, so a byte counts as known when either model shows
        // it.
        std::vector<ByteRange> known = KnownRanges(modelA);
        const std::vector<ByteRange> knownB = KnownRanges(modelB);
        known.insert(known.end(), knownB.begin(), knownB.end());
        known = MergedRanges(std::move(known));
        // A copier header on one side only, and a tail on one side only.
        std::int64_t outside = std::max(imageA.Size(), imageB.Size()) - common + first -
                               std::min(imageA.FirstOffset(), imageB.FirstOffset());
        // Before this loop, `outside` already holds the bytes only one image has: the size
        // difference past `common`, plus `first` minus the smaller first offset. For example, a
        // headered image with first offset 0 against one whose first offset is F adds F. Each
        // differing block then adds its own unknown differences.
        for (const std::int64_t at : differing) {
            const std::int64_t n = std::min(kBlock, common - at);
            std::vector<ByteRange> shifted;  // the known ranges inside this block, from its start
            for (const ByteRange& r : known)
                if (r.end > at && r.first < at + n) shifted.push_back({r.first - at, r.end - at});
            outside += DifferingBytesOutside(imageA.ReadRecord(at, n), imageB.ReadRecord(at, n), shifted);
        }
        // The file sizes on disk are reported after the model lines, and only when they differ.
        if (imageA.FileSize() != imageB.FileSize())
            result.lines.push_back("image size: " + std::to_string(imageA.FileSize()) + kArrow +
                                   std::to_string(imageB.FileSize()) + " bytes");
        if (outside > 0)
            result.lines.push_back(std::to_string(outside) + (outside == 1 ? " byte differs" : " bytes differ") +
                                   " outside what KELT edits");
    }
    imageA.Close();
    imageB.Close();
    // `differ` follows the lines alone, so any reported change, size or unknown byte sets it.
    result.differ = !result.lines.empty();
    return result;
}

}  // namespace kelt
