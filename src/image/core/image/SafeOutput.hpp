#pragma once
// A file written in one step: a failure at any point leaves the old file as
// it was, and a crash leaves it old or new, never half written.
#include <cstdint>
#include <span>
#include <string>

#include "core/image/FileSystem.hpp"

namespace kelt {

// Writes bytes to a fresh temporary file in path's folder (created new, never
// through a link planted at its name, with the old file's permissions),
// syncs it, renames it over path and syncs the folder. Refuses, writing
// nothing, when path is the file `keep` (the same device and inode: the
// file itself, a link to it or a hard link). Throws std::runtime_error naming
// path, with the temporary file removed.
void ReplaceFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes, const FileInfo* keep,
                 const std::string& keepName);

}  // namespace kelt
