#pragma once
// Why a patch was refused: where in the patch (or -1 when the refusal is
// about the image it meets, not a place in the patch) and the reason.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "core/image/ImageFile.hpp"

namespace kelt {

class PatchError : public std::runtime_error {
public:
    PatchError(std::int64_t offset, std::string reason);

    std::int64_t offset() const { return offset_; }
    const std::string& reason() const { return reason_; }

private:
    std::int64_t offset_;
    std::string reason_;
};

// A patch never makes more than the largest image KELT opens: 8 MiB of
// cartridge bytes, and a copier header for a patch made over whole files.
inline constexpr std::int64_t kLargestPatchTarget = kLargestRom + kCopierHeaderSize;

std::uint32_t PatchCrc32(std::span<const std::uint8_t> bytes);
// "1A2B3C4D"
std::string CrcText(std::uint32_t crc);

}  // namespace kelt
