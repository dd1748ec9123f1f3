#pragma once
// MenuScroll, the main window's page bar: a horizontal scroll bar of eleven
// positions that knows the name of the page at each, so that a screen
// reader says "Palettes" rather than "8".
#include <QStringList>

#include "shell/HorizontalBar.hpp"

namespace kelt {

class PageBar : public HorizontalBar {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent);

    void SetPageNames(const QStringList& names) { names_ = names; }
    // The name of the page at the bar's value.
    QString PageName() const { return names_.value(value()); }

private:
    QStringList names_;
};

}  // namespace kelt
