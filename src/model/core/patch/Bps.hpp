#pragma once
// BPS patches: "BPS1", the source size, target size and metadata, then
// actions until the footer (SourceRead, TargetRead, SourceCopy, TargetCopy),
// then the CRC-32 of the source, of the target and of the patch itself.
// Numbers are variable-length; the CRC-32s are zlib's.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/patch/PatchError.hpp"

namespace kelt {

enum class BpsAction : std::uint8_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

struct BpsStep {
    BpsAction action = BpsAction::SourceRead;
    std::int64_t length = 0;
    // SourceCopy, TargetCopy: where the copy starts in the source or target;
    // TargetRead: where its bytes lie in the patch.
    std::int64_t from = 0;
};

struct BpsPatch {
    std::vector<std::uint8_t> bytes;  // the whole patch
    std::int64_t sourceSize = 0, targetSize = 0;
    std::string metadata;
    std::vector<BpsStep> steps;
    std::uint32_t sourceCrc = 0, targetCrc = 0, patchCrc = 0;

    int Count(BpsAction action) const;
};

// Throws PatchError (offset in the patch, reason) unless the bytes are a
// whole BPS patch whose every action stays inside the patch, the source and
// the target, whose sizes fit an image KELT opens and whose own CRC-32 holds.
BpsPatch ReadBps(std::span<const std::uint8_t> bytes);

// The target, after checking the source's size and CRC-32 against the
// patch's before anything is made and the result's CRC-32 after: a
// PatchError says which does not hold.
std::vector<std::uint8_t> ApplyBps(const BpsPatch& patch, std::span<const std::uint8_t> source);

// Whether the patch names this source (size and CRC-32).
bool BpsFits(const BpsPatch& patch, std::span<const std::uint8_t> source);

// A BPS patch that turns source into target. Bytes in place are SourceRead;
// a block found elsewhere in the source or earlier in the target (moved,
// duplicated, a filled run) is a SourceCopy or TargetCopy; the rest is
// TargetRead. Matches are found through a hash of 8-byte windows (every
// fourth one indexed, every position looked up), so the time grows with the
// images' size, not its square.
std::vector<std::uint8_t> MakeBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                  const std::string& metadata = {});

}  // namespace kelt
