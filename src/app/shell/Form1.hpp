#pragma once
// The main window "KELT": eleven stacked pages, the page bar, the property area.
#include <QWidget>
#include <functional>

namespace kelt {

struct Module1;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // endProgram ends the run at once (QCoreApplication::exit in the program,
    // a flag in tests); the unload calls it last.
    Form1(Module1& m, std::function<void()> endProgram, QWidget* parent = nullptr);

    // The load steps: SelectSpecies(0), Combo1 "Samus", Combo2 "1", page bar.
    void Load();

private:
    Module1& m_;
    std::function<void()> endProgram_;
};

}  // namespace kelt
