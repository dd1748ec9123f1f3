#pragma once
// kelt-cli run as a user runs it: a process of its own, through the shell,
// its output and errors caught in files beside the demo image.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CliFixture.hpp"

namespace kelt::cli::test {

struct Ran {
    int code;
    std::string out, err;
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline Ran Cli(const DemoFolder& demo, const std::string& args) {
    const std::string out = demo.In("stdout.txt"), err = demo.In("stderr.txt");
    const int status = std::system((Quote(KELT_CLI) + " " + args + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
    Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(out), ReadFileText(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

}  // namespace kelt::cli::test
