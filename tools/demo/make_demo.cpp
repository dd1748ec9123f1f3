// Writes a demo image: kelt_make_demo [path], default DEMO.SMC.
#include <cstdio>
#include <exception>

#include "DemoImage.hpp"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "DEMO.SMC";
    try {
        kelt::demo::WriteDemoImage(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", path);
    return 0;
}
