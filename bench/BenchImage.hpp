#pragma once
// A demo image in a temp folder, made once per benchmark run; the folder
// goes when the program ends, so no run leaves one behind.
#include <string>

#include "../tests/support/TempFolder.hpp"
#include "DemoImage.hpp"

namespace kelt::bench {

// A fresh temp folder with a demo image in it, removed with the object.
class TempDemo {
public:
    TempDemo() : path_(folder_.FilePath("DEMO.SMC")) { demo::WriteDemoImage(path_); }
    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_.Path(); }

private:
    test::TempFolder folder_{"kelt-bench"};
    std::string path_;
};

inline const std::string& DemoImagePath() {
    static const TempDemo demo;
    return demo.Path();
}

}  // namespace kelt::bench
