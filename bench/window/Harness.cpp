/*
 * Measures window actions: Measure times each sample of an input from a settled event loop until
 * the loop is idle again, and adds its wall, fsync, other file, processor and paint figures to a
 * named row. Print tabulates the medians of those rows, and Painted checks that a window's grabbed
 * picture holds anything at all.
 */
#include "Harness.hpp"

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace kelt::bench {

// Compares every pixel with the top-left one, so a grab in a single colour, or a null grab, counts
// as unpainted.
bool Painted(QWidget* window) {
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

Row& WindowBench::Measure(const std::string& name, int samples, const std::function<void(int)>& input,
                          const std::function<void(int)>& before) {
    Row& row = Add(name);
    Row warm;
    for (int i = -3; i < samples; ++i) {  // three to warm up, not kept
        if (before) before(i);
        // Settling the loop first keeps the untimed before(i) and the repaints it causes out of
        // the timed span.
        Idle(watch_);
        const Mark start(watch_, files_);
        input(i);
        Idle(watch_);
        // The three warm-up samples (i from -3 to -1) go into a scratch row that is never
        // reported.
        start.AddTo(i < 0 ? warm : row, watch_, files_);
    }
    row.syncs = warm.syncs;
    return row;
}

void WindowBench::Print() const {
    std::printf("%-52s %5s %8s %8s %8s %8s %8s %8s %6s %5s\n", "window action, input to idle, painted (us)", "n",
                "median", "p90", "fsync", "files", "no fsync", "cpu", "paints", "syncs");
    for (const Row& r : rows_)
        std::printf("%-52s %5zu %8.0f %8.0f %8.0f %8.0f %8.0f %8.0f %6.0f %5d\n", r.name.c_str(), r.total.Size(),
                    r.total.Median(), r.total.Quantile(0.9), r.synced.Median(), r.files.Median(), r.rest.Median(),
                    r.cpu.Median(), r.paints.Median(), r.syncs);
}

}  // namespace kelt::bench
