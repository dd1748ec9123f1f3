#pragma once
// kelt-cli's commands: what main() runs, with the streams it writes to, so
// that the exit codes and messages can be tested without a process.
#include <ostream>
#include <string>
#include <vector>

namespace kelt::cli {

// args without the program name. Returns the exit code: 0 done, 1 failed
// (diff: 0 same, 1 different), 2 unusable arguments (diff: 2 any error).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelt::cli
