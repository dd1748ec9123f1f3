#pragma once
// kelt-cli patch make, apply and info: IPS and BPS patches between the
// cartridge bytes of two images (a copier header stays out of the patch and
// in the image), applied in one action on the image.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/image/ImageFile.hpp"

namespace kelt::cli {

extern const char* const kPatchHelp;

// args after "patch". Exit status: 0 done, 1 failed or refused, 2 unusable
// arguments; throws std::invalid_argument for a usage mistake.
int RunPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What applying the patch file to the image would give: the whole file
// after, or a PatchError / ImageError saying why it does not apply.
struct PatchedImage {
    std::vector<std::uint8_t> before, after;  // whole files, copier header included
    bool wholeFile = false;                   // the patch was made over the whole file, header included
};
PatchedImage PatchImage(ImageFile& image, const std::vector<std::uint8_t>& patch);
// The same for the whole file's bytes, behind a copier header of headerSize.
PatchedImage PatchBytes(std::vector<std::uint8_t> before, int headerSize, const std::vector<std::uint8_t>& patch);

}  // namespace kelt::cli
