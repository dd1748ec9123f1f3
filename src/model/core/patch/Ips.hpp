#pragma once
// IPS patches: "PATCH", records (3-byte offset, 2-byte size, the bytes; a
// size of 0 is a run: 2-byte count and the byte to repeat), "EOF", and an
// optional 3-byte size to cut the result to. Numbers are big-endian. IPS
// carries no checksum, so the reader checks everything else strictly.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/patch/PatchError.hpp"

namespace kelt {

struct IpsRecord {
    std::int64_t offset = 0;  // in the target
    std::int64_t length = 0;  // bytes written
    bool run = false;         // one byte repeated (an RLE record)
    std::uint8_t value = 0;   // the repeated byte of a run
    std::int64_t dataAt = 0;  // where a plain record's bytes lie in the patch
};

struct IpsPatch {
    std::vector<std::uint8_t> bytes;  // the whole patch
    std::vector<IpsRecord> records;
    std::optional<std::int64_t> truncateTo;

    // The size the result has when applied to a source of sourceSize bytes:
    // the truncation size, or the source grown to the last record's end.
    std::int64_t TargetSize(std::int64_t sourceSize) const;
    int RunCount() const;
};

// The 24-bit offset that reads as "EOF" and so cannot start a record.
inline constexpr std::int64_t kIpsEofOffset = 0x454F46;
// The offsets IPS can name end here.
inline constexpr std::int64_t kIpsLimit = 1 << 24;

// Throws PatchError (offset in the patch, reason) unless the bytes are a
// whole IPS patch whose records fit an image KELT opens.
IpsPatch ReadIps(std::span<const std::uint8_t> bytes);

// The source with the records applied: grown with zero bytes up to a record
// past its end, then cut to the truncation size if there is one. Throws
// PatchError when the result would be larger than any image KELT opens.
std::vector<std::uint8_t> ApplyIps(const IpsPatch& patch, std::span<const std::uint8_t> source);

// An IPS patch that turns source into target: the differing bytes as
// records, long runs of one byte as RLE records, a truncation size when the
// target is shorter. Throws PatchError when IPS cannot express the target
// (larger than 16 MiB).
std::vector<std::uint8_t> MakeIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

}  // namespace kelt
