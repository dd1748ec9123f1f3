#pragma once
// A demo image in a temp folder, made once per benchmark run; the folder
// goes when the program ends, so no run leaves one behind.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "DemoImage.hpp"

namespace kelt::bench {

// A fresh temp folder with a demo image in it, removed with the object.
class TempDemo {
public:
    TempDemo() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelt-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
        folder_ = tmpl;
        path_ = folder_ + "/DEMO.SMC";
        demo::WriteDemoImage(path_);
    }
    ~TempDemo() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempDemo(const TempDemo&) = delete;
    TempDemo& operator=(const TempDemo&) = delete;
    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_, path_;
};

inline const std::string& DemoImagePath() {
    static const TempDemo demo;
    return demo.Path();
}

}  // namespace kelt::bench
