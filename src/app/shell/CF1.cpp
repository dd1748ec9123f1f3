/*
 * Builds the "Open" dialog widget, holding Module1 and setting its title.
 */
#include "shell/CF1.hpp"

#include "shell/Module1.hpp"

namespace kelt {

CF1::CF1(Module1& m, QWidget* parent) : QWidget(parent), m_(m) { setWindowTitle(QStringLiteral("Open")); }

}  // namespace kelt
