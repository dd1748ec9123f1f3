#pragma once
// The one application object the window benchmarks share, made by the first
// that needs it and kept for the rest of the run; and the main window they
// measure.
#include <QApplication>

#include "BenchImage.hpp"
#include "shell/MainWindow.hpp"
#include "shell/Module1.hpp"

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

// The main window loaded on the demo image and shown, as start-up leaves it.
struct ShownMainWindow {
    ShownMainWindow() : form(Prepared(m), [] {}) {
        form.Load();
        form.show();
        QApplication::processEvents();
    }
    Module1 m;
    MainWindow form;

private:
    static Module1& Prepared(Module1& m) {
        EnsureApplication();
        InitialiseModule(m);
        m.Image = ImageFile(DemoImagePath());
        return m;
    }
};

}  // namespace kelt::bench
