// One pointer move over the gallery and over the marker figure: its cost,
// and how many widgets repaint for it (only what changed should).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "BenchApp.hpp"

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void Move(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QApplication::processEvents();
}

// Moves the pointer to a and b in turn, each move handled to its last repaint.
void MeasureMoves(benchmark::State& state, const QString& nameA, QPoint atA, const QString& nameB, QPoint atB) {
    kelt::bench::ShownMainWindow w;
    QWidget* a = w.form.findChild<QWidget*>(nameA);
    QWidget* b = w.form.findChild<QWidget*>(nameB);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int moves = 0;
    for (auto _ : state) {
        const bool first = moves++ % 2 == 0;
        Move(first ? a : b, first ? atA : atB);
    }
    qApp->removeEventFilter(&counter);
    state.counters["paints_per_move"] = static_cast<double>(counter.paints) / moves;
}

// Alternates between two pictures of the front page: each move re-frames
// the picture pointed at and un-frames the one before, and sets the caption.
// Three paints a move: the two pictures and the page behind their borders,
// clipped to those two rectangles; none of the other 72 pictures.
void BM_GalleryPointerMove(benchmark::State& state) {
    MeasureMoves(state, QStringLiteral("Image1_1"), QPoint(5, 5), QStringLiteral("Image1_2"), QPoint(5, 5));
}
BENCHMARK(BM_GalleryPointerMove)->Unit(benchmark::kMicrosecond);

// Moves within the marker figure between two parts of different colour index.
void BM_MarkerFigurePointerMove(benchmark::State& state) {
    const QString figure = QStringLiteral("PalettePreview");
    MeasureMoves(state, figure, QPoint(46, 20), figure, QPoint(46, 100));
}
BENCHMARK(BM_MarkerFigurePointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
