#pragma once
// The program's spine in time: Main's constants, the image dialog, and the
// main window shown once an image is chosen.
#include <QPointer>
#include <QString>
#include <functional>

namespace kelt {

struct Module1;
class OpenDialog;
class MainWindow;

class Startup {
public:
    Startup(Module1& m, std::function<void()> endProgram);
    ~Startup();

    // Fills the shared state and shows the dialog; returns at once. A file
    // named at start is chosen first, as "Open" would choose it: when it is
    // taken the main window comes up and the dialog never shows; when it is
    // refused the dialog comes up as at any start.
    void Main(const QString& file = {});

    OpenDialog* Dialog() const;
    MainWindow* Window() const;

private:
    void DialogClosed();

    Module1& m_;
    std::function<void()> endProgram_;
    QPointer<OpenDialog> dialog_;
    QPointer<MainWindow> form1_;
};

}  // namespace kelt
