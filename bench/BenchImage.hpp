#pragma once
// A demo image in a temp folder, made once per benchmark run.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DemoImage.hpp"

namespace kelt::bench {

inline const std::string& DemoImagePath() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelt-bench-XXXXXX").string();
        const std::string dir = ::mkdtemp(tmpl.data());
        const std::string p = dir + "/DEMO.SMC";
        demo::WriteDemoImage(p);
        return p;
    }();
    return path;
}

}  // namespace kelt::bench
