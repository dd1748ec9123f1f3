/*
 * Treats two file snapshots as the same unchanged file only when the device, inode, size and both
 * timestamps all match.
 */
#include "image/ImageFile.hpp"

namespace kelt {

bool SameFile(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs;
}

}  // namespace kelt
