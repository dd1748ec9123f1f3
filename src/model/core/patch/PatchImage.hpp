#pragma once
// Patches between images: made between the cartridge bytes of two images
// and applied to an image's cartridge bytes, its copier header (if any)
// kept, in one action on the image. What kelt-cli and the windows share.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/ImageFile.hpp"
#include "core/patch/PatchError.hpp"

namespace kelt {

enum class PatchFormat { Ips, Bps };

// From the patch's magic; PatchError when it is neither format's.
PatchFormat PatchFormatOf(std::span<const std::uint8_t> patch);

// A patch file, whole, through the file layer; ImageError when it cannot be
// read or is far larger than any patch for an image KELT opens.
std::vector<std::uint8_t> ReadPatchFile(FileSystem& fs, const std::string& path);

// The whole image file in one read; ImageError when it cannot be read or is
// no longer of the kind it was chosen as.
std::vector<std::uint8_t> ReadWholeImage(ImageFile& file);

struct PatchChange {
    std::int64_t bytes = 0, spans = 0;  // differing bytes of the common length, and their runs
};
PatchChange CountChanges(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

struct MadePatch {
    std::vector<std::uint8_t> bytes;
    PatchChange change;    // between the bytes it was made from
    bool resized = false;  // they differ in size
};

// The patch that turns original into modified: between their cartridge
// bytes, or their whole files with keepHeader.
MadePatch MakePatch(ImageFile& original, ImageFile& modified, PatchFormat format, bool keepHeader);

// Writes a made patch to path whole or not at all (SafeOutput.hpp), never
// onto any of images, the files it was made from: ImageError naming path,
// with nothing written, when path is one of them (or a link to one).
void WritePatchFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> patch,
                    const std::vector<std::string>& images);

struct PatchedImage {
    std::vector<std::uint8_t> before, after;  // whole files, copier header included
    bool wholeFile = false;                   // the patch was made over the whole file, header included
};

// What applying the patch to a whole file behind a copier header of
// headerSize bytes gives. A BPS patch made over a headered whole file (its
// source CRC-32 says so) applies to the whole file. PatchError when the
// patch is refused, names another image, or gives what is not an image of
// the same kind.
PatchedImage PatchBytes(std::vector<std::uint8_t> before, int headerSize, std::span<const std::uint8_t> patch);
PatchedImage PatchImage(ImageFile& image, std::span<const std::uint8_t> patch);

struct AppliedPatch {
    PatchedImage image;
    PatchChange change;
    bool resized = false;
    bool written = false;  // false for a dry run or when the image already held the result
};

// Reads the image, checks the whole patch against it and, unless dryRun,
// writes the result in the same action: the changed runs through the
// journal, with the image's new size when the patch changes it.
// PatchError when the patch is refused and ImageError when the file fails;
// either way nothing was written. The step the action records is named for
// the patch's file, patchName ("Patch hack.bps").
AppliedPatch ApplyPatch(ImageFile& image, std::span<const std::uint8_t> patch, bool dryRun,
                        const std::string& patchName = {});

}  // namespace kelt
