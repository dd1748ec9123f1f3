/*
 * Builds PatchError's message and the CRC-32 helpers the patch formats share.
 */
#include "core/patch/PatchError.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace kelt {
namespace {

std::string Describe(std::int64_t offset, const std::string& reason) {
    // A negative offset means the error is about the image, so no place in the patch is named.
    if (offset < 0) return reason;
    char buf[48];
    std::snprintf(buf, sizeof buf, "at patch offset 0x%llX: ", static_cast<unsigned long long>(offset));
    // The offset is shown in uppercase hex, e.g. 255 gives "at patch offset 0xFF: ".
    return buf + reason;
}

}  // namespace

PatchError::PatchError(std::int64_t offset, std::string reason)
    : std::runtime_error(Describe(offset, reason)), offset_(offset), reason_(std::move(reason)) {}

std::uint32_t PatchCrc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: feed it in pieces that always fit.
    constexpr std::size_t kPiece = 1u << 30;
    // E.g. 3 GiB of bytes go to zlib as three 1 GiB pieces, with the CRC carried from one piece to
    // the next.
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

std::string CrcText(std::uint32_t crc) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(crc));
    return buf;
}

}  // namespace kelt
