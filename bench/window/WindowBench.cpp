// Every window action a user waits for, timed from the input event (Qt
// Test's mouse and key events, sent as a user's) to the end of the repaints
// it causes, on the offscreen platform, on a demo image in a temp folder
// that is removed at the end. Writing actions show the time their fsync
// calls took apart from the rest.
//   kelt_window_bench [SAMPLES]
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../BenchImage.hpp"
#include "Harness.hpp"
#include "core/image/ImageChoice.hpp"
#include "mapper/AreaMapBox.hpp"
#include "mapper/DoorPane.hpp"
#include "mapper/EnemyPane.hpp"
#include "mapper/MapperWindow.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/image/History.hpp"
#include "core/image/RomImage.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MainWindow.hpp"
#include "species/SpeciesGallery.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace {

using namespace kelt;
using namespace kelt::bench;

// The main window on the image, loaded and shown as start-up leaves it.
struct BenchWindow {
    explicit BenchWindow(const std::string& path, FileSystem& files) {
        InitialiseModule(m);
        m.Image = ImageFile(path, files);
        ChooseImage(m.Image);
        form = std::make_unique<MainWindow>(m, [] {});
        form->Load();
        form->show();
    }
    template <typename W = QWidget>
    W* Find(QObject* in, const char* name) const {
        W* w = in->findChild<W*>(QString::fromLatin1(name));
        if (!w) {
            std::fprintf(stderr, "kelt_window_bench: no widget %s\n", name);
            std::exit(1);
        }
        return w;
    }
    Module1 m;
    std::unique_ptr<MainWindow> form;
};

// A pixel of area a's map that selects room r.
QPoint PixelSelecting(int area, int room) {
    const RoomShape& s = RoomShapeTable(area)[static_cast<std::size_t>(room)];
    for (int py = Px(s.top); py <= Px(s.top + s.height); ++py)
        for (int px = Px(s.left); px <= Px(s.left + s.width); ++px)
            if (FindRoomAt(area, static_cast<float>(Twips(px)), static_cast<float>(Twips(py))) == room) return {px, py};
    return {-1, -1};
}

void Click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// The offscreen platform's notes on what it cannot do (raise a window, size
// hints) are no finding of the benchmark.
void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")) ||
        text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

int Run(int samples) {
    const TempDemo demo;
    TimedFiles files;
    EventWatch watch;
    WindowBench bench(watch, files);
    const int few = std::max(10, samples / 10);

    // First visits: a fresh main window each round, every page shown once.
    {
        Row& first = bench.Add("first visit of a page (each of pages 1..10)");
        std::vector<Row*> each;
        for (int page = 1; page < MainWindow::kPageCount; ++page)
            each.push_back(&bench.Add("  first visit of page " + std::to_string(page)));
        for (int round = 0; round < few; ++round) {
            BenchWindow w(demo.Path(), files);
            Idle(watch);
            // A fresh window draws its species pictures, one a turn of the
            // event loop, in the moments after it shows (BM_AllSpeciesPictures
            // times the drawing): no user is on another page before then.
            const SpeciesGallery& gallery = w.form->Gallery();
            for (int pass = 0; pass < 2000; ++pass) {
                bool all = true;
                for (int i = 0; i < kSpeciesCount && all; ++i) all = gallery.Drawn(i);
                if (all) break;
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            Idle(watch);
            for (int page = 1; page < MainWindow::kPageCount; ++page) {
                const Mark start(watch, files);
                QTest::keyClick(w.form->MenuScroll(), Qt::Key_Right);
                Idle(watch);
                const double end = NowUs();
                start.AddTo(first, watch, files, end);
                start.AddTo(*each[static_cast<std::size_t>(page - 1)], watch, files, end);
            }
        }
    }

    BenchWindow w(demo.Path(), files);
    Idle(watch);
    if (!Painted(w.form.get())) {
        std::fprintf(stderr, "kelt_window_bench: the main window's backing store holds no picture\n");
        return 1;
    }
    std::printf("painting checked: the offscreen backing store of the main window holds its picture\n");
    QWidget* page0 = w.form->Frame1(0);
    QLabel* pictures[2] = {w.Find<QLabel>(page0, "Image1_1"), w.Find<QLabel>(page0, "Image1_2")};
    // Each writing action changes a value before it (not timed): a write of
    // what the file holds already writes nothing and would not be one.
    auto* hitPoints = w.Find<QLineEdit>(w.form.get(), "PROP_0");
    bench.Measure(
        "gallery click (species written back, read, shown)", samples,
        [&](int i) { Click(pictures[i & 1], QPoint(5, 5)); },
        // The species written is the one the click before showed: each
        // of the two is written every other click, with the other value.
        [&](int i) { hitPoints->setText((i >> 1) & 1 ? QStringLiteral("101") : QStringLiteral("100")); });

    // Undo and redo of the gallery's last write, in turn, by their keys
    // from the page bar: the write of the step's bytes and the boxes read again.
    bench.Measure("undo and redo in turn (Ctrl+Z, Ctrl+Y)", samples, [&](int i) {
        QTest::keyClick(w.form->MenuScroll(), i & 1 ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
    });

    QScrollBar* pages = w.form->MenuScroll();
    bench.Measure(
        "page switch (page bar arrow key, pages seen before)", samples,
        [&](int i) { QTest::keyClick(pages, i % 20 < 10 ? Qt::Key_Right : Qt::Key_Left); },
        [&](int i) {
            if (i < 0) pages->setValue(0);
        });

    // The Intro Text page.
    pages->setValue(7);
    QWidget* intro = w.form->Frame1(7);
    bench.Measure("\"Get Text\"", samples, [&](int) { Click(w.Find<QPushButton>(intro, "Command2")); });
    {
        Row& ask = bench.Add("\"Save Text\": click to its count box painted");
        Row& save = bench.Add("\"Save Text\": OK on the box to written, repainted");
        QPushButton* button = w.Find<QPushButton>(intro, "Command1");
        auto* text1 = w.Find<QPlainTextEdit>(intro, "Text1");
        const QString read = text1->toPlainText();
        QString other = read;
        const int first = static_cast<int>(other.indexOf(QRegularExpression("[A-Z]")));
        if (first >= 0) other[first] = other[first] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        Row warm;
        for (int i = -3; i < samples; ++i) {
            text1->setPlainText(i & 1 ? other : read);  // a change to write, not timed
            Idle(watch);
            const Mark start(watch, files);
            Click(button);  // returns once the box was answered and the text written
            Idle(watch);
            // Nothing touches the file before the box: its part is the wall
            // and processor time up to its first paint; the write's part
            // starts there.
            Row& toBox = i < 0 ? warm : ask;
            toBox.Add(watch.boxPaintedUs - start.wall, 0, 0, watch.boxPaintedCpu - start.cpu, 0);
            Mark fromBox = start;
            fromBox.wall = watch.boxPaintedUs;
            fromBox.cpu = watch.boxPaintedCpu;
            fromBox.AddTo(i < 0 ? warm : save, watch, files);
        }
    }

    // The Palettes page.
    pages->setValue(8);
    QWidget* palettes = w.form->Frame1(8);
    auto* index = w.Find<QComboBox>(palettes, "Combo2");
    bench.Measure("colour index chosen (suit colour read)", samples,
                  [&](int i) { QTest::keyClick(index, i & 1 ? Qt::Key_Up : Qt::Key_Down); });
    auto* red = w.Find<QScrollBar>(palettes, "Scroll_0");
    bench.Measure(
        "\"Set Color\"", samples, [&](int) { Click(w.Find<QPushButton>(palettes, "Command3")); },
        [&](int i) { QTest::keyClick(red, i & 1 ? Qt::Key_Home : Qt::Key_End); });
    pages->setValue(0);

    bench.Measure(
        "opening the mapper (\"Enemies/Doors\")", few, [&](int) { Click(w.form->Command4()); },
        [&](int) {
            if (MapperWindow* mapper = w.form->Mapper()) {
                mapper->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        });
    MapperWindow* mapper = w.form->Mapper();
    Idle(watch);
    if (!Painted(mapper)) {
        std::fprintf(stderr, "kelt_window_bench: the mapper's backing store holds no picture\n");
        return 1;
    }

    // Two rooms of Crateria that a press selects, far apart on the map.
    auto* crateria = w.Find<AreaMapBox>(mapper, "EnemyMapper_0");
    const int lastRoom = static_cast<int>(RoomShapeTable(Crateria).size()) - 1;
    const QPoint rooms[2] = {PixelSelecting(Crateria, 1), PixelSelecting(Crateria, lastRoom)};
    bench.Measure("room change on a map (two rooms in turn)", samples, [&](int i) { Click(crateria, rooms[i & 1]); });

    QRadioButton* areas[2] = {w.Find<QRadioButton>(mapper, "WhichMap_3"), w.Find<QRadioButton>(mapper, "WhichMap_0")};
    bench.Measure("area switch (Crateria and Norfair in turn)", samples, [&](int i) { Click(areas[i & 1]); });

    Click(crateria, rooms[0]);
    auto* x0 = w.Find<QLineEdit>(mapper->Enemies(), "TextX_0");
    bench.Measure(
        "\"Place Enemies\"", samples, [&](int) { Click(w.Find<QPushButton>(mapper->Enemies(), "Command1")); },
        [&](int i) { x0->setText(i & 1 ? QStringLiteral("0101") : QStringLiteral("0100")); });

    // The door pane, with the lines of a room that has at least two.
    QTest::keyClick(mapper, Qt::Key_F6);
    auto* lines = w.Find<QListWidget>(mapper, "DoorList1_1");
    for (int room = 0; room <= lastRoom && lines->count() < 2; ++room) {
        const QPoint at = PixelSelecting(Crateria, room);
        Click(crateria, at);
        QTest::mouseDClick(crateria, Qt::LeftButton, {}, at);
    }
    if (lines->count() < 2) {
        std::fprintf(stderr, "kelt_window_bench: no room of Crateria has two door lines\n");
        return 1;
    }
    Idle(watch);
    auto linePoint = [&](int row) { return lines->visualItemRect(lines->item(row)).center(); };
    bench.Measure("door line click (two lines in turn)", samples,
                  [&](int i) { QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, linePoint(i & 1)); });
    bench.Measure(
        "door line double-click", samples,
        [&](int i) { QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, linePoint(i & 1)); },
        [&](int i) { QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, linePoint(i & 1)); });
    QRadioButton* sides[2] = {w.Find<QRadioButton>(mapper->Doors(), "DoorOption1_5"),
                              w.Find<QRadioButton>(mapper->Doors(), "DoorOption1_6")};
    bench.Measure(
        "\"Place Door\" (write, rescan, lists)", samples,
        [&](int) { Click(w.Find<QPushButton>(mapper->Doors(), "Command2")); }, [&](int i) { Click(sides[i & 1]); });

    {
        // The History window over the newest 10,000 steps the history keeps:
        // a copy of the demo image takes that many writes (not timed), then
        // Edit > History... is timed from the menu's action to its paint.
        const TempDemo many;
        ImageFile file(many.Path());
        ChooseImage(file);
        for (int k = 0; k < static_cast<int>(kHistoryStepsKept); ++k)
            WithImage(file, [&](RomImage& image) {
                image.NameStep("Species 0 hit points step " + std::to_string(k));
                image.WriteWord(SpeciesOffsetTable()[0], k + 1);
            });
        BenchWindow h(many.Path(), files);
        Idle(watch);
        // Each opening follows a new step (untimed), so it reads the whole
        // history file again, as after any edit.
        bench.Measure(
            "History window opened, 10,000 steps (Edit > History...)", few,
            [&](int) { h.form->Menu()->HistoryAction()->trigger(); },
            [&](int i) {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->objectName() == QStringLiteral("HistoryWindow")) t->hide();
                WithImage(h.m.Image, [&](RomImage& image) {
                    image.NameStep("Species 0 hit points, before opening " + std::to_string(i));
                    image.WriteWord(SpeciesOffsetTable()[0], 20000 + (i & 1));
                });
                h.m.Runner.Touched(h.m.Image);
            });
    }

    bench.Print();
    if (!watch.boxTexts.isEmpty() && watch.boxTexts.size() != static_cast<qsizetype>(samples + 3)) {
        std::fprintf(stderr, "kelt_window_bench: unexpected message boxes: %s\n",
                     qPrintable(watch.boxTexts.join(QStringLiteral(" | "))));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropPlatformNotes);
    QApplication app(argc, argv);
    kelt::InstallFonts();
    const int samples = argc > 1 ? std::atoi(argv[1]) : 200;
    try {
        return Run(samples > 0 ? samples : 200);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelt_window_bench: %s\n", e.what());
        return 1;
    }
}
