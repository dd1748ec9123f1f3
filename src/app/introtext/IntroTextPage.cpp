#include "introtext/IntroTextPage.hpp"

#include "shell/Module1.hpp"

namespace kelt {

IntroTextPage::IntroTextPage(Module1& m, QWidget* parent) : QFrame(parent), m_(m) {}

}  // namespace kelt
