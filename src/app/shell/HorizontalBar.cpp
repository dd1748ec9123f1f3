#include "shell/HorizontalBar.hpp"

#include <QKeyEvent>

namespace kelt {

HorizontalBar::HorizontalBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // A click on the bar still leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void HorizontalBar::keyPressEvent(QKeyEvent* e) {
    const bool right = e->key() == Qt::Key_Right, left = e->key() == Qt::Key_Left;
    if (!(right || left) || e->modifiers() & ~Qt::KeypadModifier) {
        QScrollBar::keyPressEvent(e);
        return;
    }
    const bool up = right != isRightToLeft();
    triggerAction(up ? SliderSingleStepAdd : SliderSingleStepSub);
}

}  // namespace kelt
