/*
 * Finds, names, makes and prunes whole-file copies of an image in a folder beside it. SequenceOf
 * reads a folder entry's name to tell whether it is one of this image's copies and which sequence
 * number it has. PointsIn uses that to order the copies oldest first. MakeRestorePoint compares
 * the image with the newest copy and stops if they match; otherwise it removes half-made temporary
 * copies, writes the new one under a temporary name, renames it and syncs the folder, then deletes
 * the oldest beyond kRestorePointsKept. Its failures become ImageError through Refuse and Fail.
 */
#include "core/image/RestorePoint.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdio>

#include "core/image/BackupFolder.hpp"
#include "core/image/ImageError.hpp"

namespace kelt {
namespace {

struct NameParts {
    std::string stem, extension;  // the extension without its dot; "" when none
};

// A dot at position 0 is part of the stem, so ".rom" has no extension. "game.v1.sfc" splits at the
// last dot into "game.v1" and "sfc".
NameParts Split(const std::string& imagePath) {
    const std::string name = NameOf(imagePath);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// If localtime returns null, the zeroed tm prints as "19000100-000000": year 0+1900, month 0+1,
// day 0.
std::string Stamp(std::time_t when) {
    std::tm local{};
    if (const std::tm* t = std::localtime(&when)) local = *t;  // one thread: the static result is safe here
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr std::size_t kSequenceDigits = 6;
constexpr const char* kTempPrefix = ".kelt-tmp-";

// Checks only the shape of the 15 characters starting at `at`: position 8 is '-' and the rest are
// digits. It does not check that they form a real time.
bool IsStamp(const std::string& name, std::size_t at) {
    if (name.size() < at + kStampLength) return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = name[at + i];
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// <stem>-<sequence>-YYYYMMDD-HHMMSS[.<extension>]: the sequence number
// (then 0 for a name of the older form without one, <stem>-YYYYMMDD-HHMMSS),
// or -1 when the name is not a restore point of the image.
std::int64_t SequenceOf(const std::string& name, const NameParts& image) {
    const std::string head = image.stem + "-";
    const std::string tail = image.extension.empty() ? "" : "." + image.extension;
    // This length check keeps both compare calls within the name. Example: "game.sfc" gives head
    // "game-" (5) and tail ".sfc" (4), so "game-000042-YYYYMMDD-HHMMSS.sfc" with real digits has
    // middle 22, digits 6 and sequence 42.
    if (name.size() < head.size() + kStampLength + tail.size()) return -1;
    if (name.compare(0, head.size(), head) != 0) return -1;
    if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return -1;
    const std::size_t middle = name.size() - tail.size() - head.size();
    if (middle == kStampLength) return IsStamp(name, head.size()) ? 0 : -1;
    // digits, '-', stamp
    if (middle < kStampLength + 2 || middle > kStampLength + 1 + 18) return -1;
    const std::size_t digits = middle - kStampLength - 1;
    std::int64_t sequence = 0;
    const char* first = name.data() + head.size();
    const auto [end, ec] = std::from_chars(first, first + digits, sequence);
    if (ec != std::errc() || end != first + digits || sequence <= 0) return -1;
    if (name[head.size() + digits] != '-' || !IsStamp(name, head.size() + digits + 1)) return -1;
    return sequence;
}

struct Point {
    std::int64_t sequence;
    std::string name;
};

// The image's restore points in the folder, oldest first: by sequence
// number, which the clock cannot turn back.
std::vector<Point> PointsIn(const std::vector<std::string>& names, const NameParts& image) {
    std::vector<Point> points;
    for (const std::string& n : names)
        if (const std::int64_t seq = SequenceOf(n, image); seq >= 0) points.push_back({seq, n});
    // Equal sequence numbers are ordered by name, so the result does not depend on the listing
    // order.
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.name < b.name;
    });
    return points;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

[[noreturn]] void Refuse(const std::string& imagePath, const std::string& why) {
    throw ImageError(imagePath, -1,
                     std::string("cannot make a restore point in \"") + kRestoreFolderName + "\": " + why +
                         ", so nothing was written. The next action tries again");
}

[[noreturn]] void Fail(const FileSystem& fs, const std::string& imagePath, const std::string& what, int err) {
    Refuse(imagePath, what + " (" + fs.ErrorText(err) + ")");
}

// A failure to open, stat or read counts as different bytes, so the caller makes a new copy rather
// than skipping it.
bool SameBytes(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes) {
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnlyFile);
    if (h < 0) return false;
    FileInfo info;
    bool same = fs.Stat(h, info) == 0 && info.regular && info.size == static_cast<std::int64_t>(bytes.size());
    if (same) {
        std::vector<std::uint8_t> there(bytes.size());
        same = ReadFully(fs, h, there.data(), there.size(), 0) == 0 &&
               std::equal(there.begin(), there.end(), bytes.begin());
    }
    fs.Close(h);
    return same;
}

}  // namespace

std::string RestoreFolderOf(const std::string& imagePath) { return Join(FolderOf(imagePath), kRestoreFolderName); }

std::string RestorePointName(const std::string& imagePath, std::int64_t sequence, std::time_t when) {
    const NameParts p = Split(imagePath);
    std::string digits = std::to_string(sequence);
    // Pads to at least six digits, so 42 becomes "000042". Larger numbers simply grow longer, and
    // SequenceOf still reads them.
    if (digits.size() < kSequenceDigits) digits.insert(0, kSequenceDigits - digits.size(), '0');
    return p.stem + "-" + digits + "-" + Stamp(when) + (p.extension.empty() ? "" : "." + p.extension);
}

std::vector<std::string> RestorePointsOf(FileSystem& fs, const std::string& imagePath) {
    const std::string folder = RestoreFolderOf(imagePath);
    std::vector<std::string> names;
    // A folder that cannot be listed gives no points rather than an error.
    if (fs.ListFolder(folder, names) != 0) return {};
    std::vector<std::string> points;
    for (const Point& p : PointsIn(names, Split(imagePath))) points.push_back(Join(folder, p.name));
    return points;
}

std::string MakeRestorePoint(FileSystem& fs, const std::string& imagePath, std::span<const std::uint8_t> image,
                             std::time_t when, unsigned permissions) {
    const std::string folder = RestoreFolderOf(imagePath);
    const NameParts parts = Split(imagePath);
    if (const std::string why = PrepareBackupFolder(fs, imagePath); !why.empty()) Refuse(imagePath, why);
    std::vector<std::string> names;
    if (const int err = fs.ListFolder(folder, names); err != 0) Fail(fs, imagePath, "cannot list the folder", err);
    const std::vector<Point> points = PointsIn(names, parts);
    // Only the newest copy is compared, so bytes matching an older copy still get a new one.
    if (!points.empty() && SameBytes(fs, Join(folder, points.back().name), image)) return "";

    // Copies of this image that a crash left half made: removed when the
    // name is KELT's for this image and the file a regular one of the
    // user's. The image's lock keeps any other KELT from making one now.
    for (const std::string& n : names) {
        // Only temporary names whose remainder parses as this image's copy with a sequence above 0
        // are considered. A temporary name in the older form, without a sequence, is left alone.
        if (!n.starts_with(kTempPrefix) ||
            SequenceOf(n.substr(std::char_traits<char>::length(kTempPrefix)), parts) <= 0)
            continue;
        FileInfo info;
        if (fs.StatPath(Join(folder, n), info, false) == 0 && info.regular && info.ownedByUser)
            fs.Remove(Join(folder, n));
    }

    // Newest sequence 42 gives 43. A newest copy in the older form (sequence 0) gives 1.
    const std::int64_t sequence = points.empty() ? 1 : std::max<std::int64_t>(points.back().sequence, 0) + 1;
    const std::string name = RestorePointName(imagePath, sequence, when);
    const std::string final = Join(folder, name);
    const std::string temp = Join(folder, kTempPrefix + name);

    // No more open to others than the image is, from the first moment.
    const FileSystem::Handle h = fs.Open(temp, FileSystem::Mode::CreateNew, permissions & 0666);
    if (h < 0) Fail(fs, imagePath, "cannot create the copy", static_cast<int>(h));
    int err = WriteFully(fs, h, image.data(), image.size(), 0);
    if (err == 0) err = fs.Sync(h, false);
    // The handle is closed even after a failed write or sync. The close's own error counts only
    // when nothing failed before it.
    const int closed = fs.Close(h);
    if (err == 0) err = closed;
    if (err == 0) err = fs.Rename(temp, final);
    if (err != 0) {
        // The temporary copy is removed after any failure up to and including the rename, so no
        // half-made copy keeps the final name.
        fs.Remove(temp);
        Fail(fs, imagePath, "cannot write the copy", err);
    }
    if (const int e = fs.SyncFolder(folder); e != 0) Fail(fs, imagePath, "cannot make the copy durable", e);

    // Only ever our own names, and only after the new copy is safe: the
    // oldest by sequence, never the one just made.
    const auto extra = static_cast<std::ptrdiff_t>(points.size()) + 1 - kRestorePointsKept;
    for (std::ptrdiff_t i = 0; i < extra; ++i) fs.Remove(Join(folder, points[static_cast<std::size_t>(i)].name));
    return final;
}

}  // namespace kelt
