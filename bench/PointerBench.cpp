// One pointer move over the gallery and over the marker figure: its cost,
// and how many widgets repaint for it (only what changed should).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "BenchImage.hpp"
#include "shell/Form1.hpp"
#include "shell/Module1.hpp"

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void EnsureApp() {
    static int argc = 1;
    static char name[] = "kelt_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

void Move(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QApplication::processEvents();
}

// Alternates between two pictures of the front page: each move re-frames
// the picture pointed at and un-frames the one before, and sets the caption.
// Three paints a move: the two pictures and the page behind their borders,
// clipped to those two rectangles; none of the other 72 pictures.
void BM_GalleryPointerMove(benchmark::State& state) {
    EnsureApp();
    kelt::Module1 m;
    kelt::InitialiseModule(m);
    m.ImagePath = kelt::bench::DemoImagePath();
    kelt::Form1 form(m, [] {});
    form.Load();
    form.show();
    QApplication::processEvents();
    QWidget* a = form.findChild<QLabel*>(QStringLiteral("Image1_1"));
    QWidget* b = form.findChild<QLabel*>(QStringLiteral("Image1_2"));
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int moves = 0;
    bool flip = false;
    for (auto _ : state) {
        Move(flip ? a : b, QPoint(5, 5));
        flip = !flip;
        ++moves;
    }
    qApp->removeEventFilter(&counter);
    state.counters["paints_per_move"] = static_cast<double>(counter.paints) / moves;
}
BENCHMARK(BM_GalleryPointerMove)->Unit(benchmark::kMicrosecond);

// Moves within the marker figure between two parts of different colour index.
void BM_MarkerFigurePointerMove(benchmark::State& state) {
    EnsureApp();
    kelt::Module1 m;
    kelt::InitialiseModule(m);
    m.ImagePath = kelt::bench::DemoImagePath();
    kelt::Form1 form(m, [] {});
    form.Load();
    form.show();
    QApplication::processEvents();
    QWidget* figure = form.findChild<QWidget*>(QStringLiteral("PalettePreview"));
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int moves = 0;
    bool flip = false;
    for (auto _ : state) {
        Move(figure, flip ? QPoint(46, 20) : QPoint(46, 100));
        flip = !flip;
        ++moves;
    }
    qApp->removeEventFilter(&counter);
    state.counters["paints_per_move"] = static_cast<double>(counter.paints) / moves;
}
BENCHMARK(BM_MarkerFigurePointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
