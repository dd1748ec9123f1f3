#pragma once
// Timing a window action as the user waits for it: from the input event to
// the moment the windows are idle again, every repaint it caused done.
//
// On the offscreen platform a shown window is exposed and has a backing
// store (an image in memory); update() posts an UpdateRequest, and
// processing it paints the dirty widgets into that store, exactly as on a
// screen. So processing events until none are left is the whole repaint.
// The paint events are counted to show that painting happened, and
// Painted() reads a window back from the backing store (QScreen::grabWindow
// on offscreen copies the store; it does not paint again).
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "../Series.hpp"
#include "../TimedFiles.hpp"

namespace kelt::bench {

// Sees every event of the application: counts them and the paints, and
// answers every message box once it has been painted, noting when.
class EventWatch : public QObject {
public:
    EventWatch() { qApp->installEventFilter(this); }
    ~EventWatch() override { qApp->removeEventFilter(this); }

    long events = 0, paints = 0;
    // When the last message box was first painted, on the wall clock and in
    // processor time.
    double boxPaintedUs = 0, boxPaintedCpu = 0;
    QStringList boxTexts;

    bool eventFilter(QObject* watched, QEvent* e) override {
        ++events;
        if (e->type() != QEvent::Paint) return false;
        ++paints;
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && !answering_.contains(box)) {
            boxPaintedUs = NowUs();
            boxPaintedCpu = CpuUs();
            boxTexts << box->text();
            answering_ << box;
            // After this paint is done: the user reads it and presses OK.
            QTimer::singleShot(0, box, [this, box] {
                answering_.removeOne(box);
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->accept();
            });
        }
        return false;
    }

private:
    QList<QMessageBox*> answering_;
};

// Processes events until a whole pass delivers none.
inline void Idle(EventWatch& watch) {
    for (int pass = 0; pass < 50; ++pass) {
        const long before = watch.events;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (watch.events == before) return;
    }
}

// True when the window's backing store holds a painted picture: more than
// one colour in it.
bool Painted(QWidget* window);

struct Row {
    std::string name;
    Series total, synced, files, rest, cpu, paints;
    int syncs = 0;
    // One event: its wall time, the parts of it spent in fsync calls and in
    // other file calls, its processor time, and the paints it caused.
    void Add(double t, double sync, double other, double cpuUs, double paintCount) {
        total.Add(t);
        synced.Add(sync);
        files.Add(other);
        rest.Add(t - sync);
        cpu.Add(cpuUs);
        paints.Add(paintCount);
    }
};

// Where the clocks and counters stood when an event began.
struct Mark {
    Mark(const EventWatch& w, const TimedFiles& f)
        : wall(NowUs()), cpu(CpuUs()), syncNs(f.syncNs), otherNs(f.otherNs), syncs(f.syncs), paints(w.paints) {}
    // Adds the event from this mark to now (or to the wall time `end`).
    void AddTo(Row& row, const EventWatch& w, const TimedFiles& f, double end = 0) const {
        row.Add((end > 0 ? end : NowUs()) - wall, static_cast<double>(f.syncNs - syncNs) / 1000.0,
                static_cast<double>(f.otherNs - otherNs) / 1000.0, CpuUs() - cpu,
                static_cast<double>(w.paints - paints));
        row.syncs = f.syncs - syncs;
    }
    double wall, cpu;
    std::int64_t syncNs, otherNs;
    int syncs;
    long paints;
};

// Runs an action `samples` times: before(i) untimed, then input(i) and the
// repaints it causes, timed; the time spent in fsync calls is kept apart.
class WindowBench {
public:
    WindowBench(EventWatch& watch, TimedFiles& files) : watch_(watch), files_(files) {}

    Row& Measure(const std::string& name, int samples, const std::function<void(int)>& input,
                 const std::function<void(int)>& before = {});
    void Print() const;
    const std::deque<Row>& Rows() const { return rows_; }
    Row& Add(const std::string& name) { return rows_.emplace_back(Row{name, {}, {}, {}, {}, {}, {}, 0}); }

private:
    EventWatch& watch_;
    TimedFiles& files_;
    std::deque<Row> rows_;
};

}  // namespace kelt::bench
