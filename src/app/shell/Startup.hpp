#pragma once
// The program's spine in time: Main's constants, the image dialog, and the
// main window shown once an image is chosen.
#include <QPointer>
#include <QString>
#include <functional>

namespace kelt {

struct Module1;
class CF1;
class Form1;

class Startup {
public:
    Startup(Module1& m, std::function<void()> endProgram);
    ~Startup();

    // Fills the shared state and shows the dialog; returns at once. A file
    // named at start is chosen first, as "Open" would choose it: when it is
    // taken the main window comes up and the dialog never shows; when it is
    // refused the dialog comes up as at any start.
    void Main(const QString& file = {});

    CF1* Dialog() const;
    Form1* MainWindow() const;

private:
    void DialogClosed();

    Module1& m_;
    std::function<void()> endProgram_;
    QPointer<CF1> dialog_;
    QPointer<Form1> form1_;
};

}  // namespace kelt
