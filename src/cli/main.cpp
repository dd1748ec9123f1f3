// kelt-cli: the values KELT edits, as text. Everything is in kelt_cli_lib.
#include <iostream>

#include "cli/Commands.hpp"
#include "core/image/FileSystem.hpp"

int main(int argc, char** argv) {
    kelt::ReportBrokenPipes();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kelt::cli::RunCli(args, std::cout, std::cerr);
}
