#include "core/image/RestorePoint.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "core/image/ImageError.hpp"

namespace kelt {
namespace {

struct NameParts {
    std::string stem, extension;  // the extension without its dot; "" when none
};

NameParts Split(const std::string& imagePath) {
    const std::string name = NameOf(imagePath);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    if (const std::tm* t = std::localtime(&when)) local = *t;  // one thread: the static result is safe here
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

// <stem>-YYYYMMDD-HHMMSS[.<extension>]
bool IsRestorePointOf(const std::string& name, const NameParts& image) {
    const std::string head = image.stem + "-";
    const std::string tail = image.extension.empty() ? "" : "." + image.extension;
    constexpr std::size_t kStampLength = 15;
    if (name.size() != head.size() + kStampLength + tail.size()) return false;
    if (name.compare(0, head.size(), head) != 0) return false;
    if (name.compare(head.size() + kStampLength, tail.size(), tail) != 0) return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = name[head.size() + i];
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

[[noreturn]] void Fail(const FileSystem& fs, const std::string& imagePath, const std::string& what, int err) {
    throw ImageError(imagePath, -1,
                     std::string("cannot make a restore point in \"") + kRestoreFolderName + "\": " + what + " (" +
                         fs.ErrorText(err) + "), so nothing was written. The next action tries again");
}

bool SameBytes(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes) {
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnly);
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

std::string RestorePointName(const std::string& imagePath, std::time_t when) {
    const NameParts p = Split(imagePath);
    return p.stem + "-" + Stamp(when) + (p.extension.empty() ? "" : "." + p.extension);
}

std::vector<std::string> RestorePointsOf(FileSystem& fs, const std::string& imagePath) {
    const std::string folder = RestoreFolderOf(imagePath);
    std::vector<std::string> names;
    if (fs.ListFolder(folder, names) != 0) return {};
    const NameParts image = Split(imagePath);
    std::vector<std::string> points;
    for (const std::string& n : names)
        if (IsRestorePointOf(n, image)) points.push_back(n);
    // The time stamp sorts as text in the order the points were made.
    std::sort(points.begin(), points.end());
    for (std::string& n : points) n = Join(folder, n);
    return points;
}

std::string MakeRestorePoint(FileSystem& fs, const std::string& imagePath, std::span<const std::uint8_t> image,
                             std::time_t when) {
    const std::string folder = RestoreFolderOf(imagePath);
    std::vector<std::string> points = RestorePointsOf(fs, imagePath);
    if (!points.empty() && SameBytes(fs, points.back(), image)) return "";

    if (const int err = fs.MakeFolder(folder); err == 0) {
        if (const int e = fs.SyncFolder(FolderOf(imagePath)); e != 0) Fail(fs, imagePath, "the new folder", e);
    } else if (err != -EEXIST) {
        Fail(fs, imagePath, "cannot make the folder", err);
    }
    // Two runs within one second: the later copy takes the next free second,
    // never the earlier copy's name.
    std::string name = RestorePointName(imagePath, when);
    while (std::find(points.begin(), points.end(), Join(folder, name)) != points.end())
        name = RestorePointName(imagePath, ++when);
    const std::string final = Join(folder, name);
    const std::string temp = Join(folder, "." + name + ".tmp");

    fs.Remove(temp);  // a copy a crash left half made
    const FileSystem::Handle h = fs.Open(temp, FileSystem::Mode::CreateNew);
    if (h < 0) Fail(fs, imagePath, "cannot create the copy", static_cast<int>(h));
    int err = WriteFully(fs, h, image.data(), image.size(), 0);
    if (err == 0) err = fs.Sync(h, false);
    const int closed = fs.Close(h);
    if (err == 0) err = closed;
    if (err == 0) err = fs.Rename(temp, final);
    if (err != 0) {
        fs.Remove(temp);
        Fail(fs, imagePath, "cannot write the copy", err);
    }
    if (const int e = fs.SyncFolder(folder); e != 0) Fail(fs, imagePath, "cannot make the copy durable", e);

    // Only ever our own names, and only after the new copy is safe.
    points.push_back(final);
    const auto extra = static_cast<std::ptrdiff_t>(points.size()) - kRestorePointsKept;
    for (std::ptrdiff_t i = 0; i < extra; ++i) fs.Remove(points[static_cast<std::size_t>(i)]);
    return final;
}

}  // namespace kelt
