// The main window's everyday costs: one gallery click's editor value cycle
// (write the shown species and the settings, read everything, show), and a
// start-up from the "Open" dialog to the shown main window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <map>

#include "BenchApp.hpp"
#include "BenchImage.hpp"
#include "MemoryBoxes.hpp"
#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "species/EditorCycle.hpp"

namespace {

void BM_SelectSpeciesCycle(benchmark::State& state) {
    kelt::Module1 m;
    kelt::InitialiseModule(m);
    m.Image = kelt::ImageFile(kelt::bench::DemoImagePath());
    kelt::EditorSession session = kelt::EditorSessionOf(m);
    kelt::bench::MemoryBoxes boxes;
    kelt::SelectSpecies(session, boxes, 0);
    int s = 0;
    for (auto _ : state) {
        s = (s + 1) % kelt::kSpeciesCount;
        kelt::SelectSpecies(session, boxes, s);
    }
}
BENCHMARK(BM_SelectSpeciesCycle)->Unit(benchmark::kMicrosecond);

// Main, the dialog on the image's folder, a double-click on the image, and
// the main window's load until it is shown.
void BM_StartupToShownMainWindow(benchmark::State& state) {
    kelt::bench::EnsureApplication();
    const QString folder = QFileInfo(QString::fromStdString(kelt::bench::DemoImagePath())).absolutePath();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    for (auto _ : state) {
        kelt::Module1 m;
        kelt::Startup startup(m, [] {});
        startup.Main();
        QListWidget* files = startup.Dialog()->File1();
        QListWidgetItem* item = files->findItems(QStringLiteral("DEMO.SMC"), Qt::MatchExactly).value(0);
        files->setCurrentItem(item);
        emit files->itemDoubleClicked(item);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(startup.MainWindow()->isVisible());
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartupToShownMainWindow)->Unit(benchmark::kMillisecond);

// The same click through the main window: the boxes' change handling (the
// colour pass, the energy tooltip) and the preview included.
void BM_GalleryClickInMainWindow(benchmark::State& state) {
    kelt::bench::ShownMainWindow w;
    int s = 0;
    for (auto _ : state) {
        s = (s + 1) % kelt::kSpeciesCount;
        w.form.SelectSpecies(s);
    }
}
BENCHMARK(BM_GalleryClickInMainWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
