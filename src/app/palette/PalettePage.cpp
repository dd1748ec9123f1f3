#include "palette/PalettePage.hpp"

#include <QComboBox>

#include "shell/Module1.hpp"

namespace kelt {

PalettePage::PalettePage(Module1& m, QWidget* parent) : QFrame(parent), m_(m) {
    combo1_ = new QComboBox(this);
    combo2_ = new QComboBox(this);
}

}  // namespace kelt
