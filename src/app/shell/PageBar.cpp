/*
 * Constructs the page bar, named "Page" for screen readers.
 */
#include "shell/PageBar.hpp"

#include "shell/Accessible.hpp"

namespace kelt {

PageBar::PageBar(QWidget* parent) : HorizontalBar(parent) {
    InstallAccessibleFactory();
    setAccessibleName(QStringLiteral("Page"));
}

}  // namespace kelt
