/*
 * Constructs the main window titled "KELT", holding Module1 and the callback that ends the run.
 */
#include "shell/Form1.hpp"

#include "shell/Module1.hpp"

namespace kelt {

Form1::Form1(Module1& m, std::function<void()> endProgram, QWidget* parent)
    : QWidget(parent), m_(m), endProgram_(std::move(endProgram)) {
    setWindowTitle(QStringLiteral("KELT"));
}

void Form1::Load() {}

}  // namespace kelt
