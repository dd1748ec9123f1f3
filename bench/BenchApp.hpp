#pragma once
// The one application object the window benchmarks share, made by the first
// that needs it and kept for the rest of the run.
#include <QApplication>

namespace kelt::bench {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kelt_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

}  // namespace kelt::bench
