#pragma once
// kelt-cli patch make, apply and info: IPS and BPS patches between the
// cartridge bytes of two images (a copier header stays out of the patch and
// in the image), applied in one action on the image.
#include <ostream>
#include <string>
#include <vector>

namespace kelt::cli {

extern const char* const kPatchHelp;

// args after "patch". Exit status: 0 done, 1 failed or refused, 2 unusable
// arguments; throws std::invalid_argument for a usage mistake.
int RunPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelt::cli
