#include "shell/DropDownList.hpp"

namespace kelt {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == before_) emit chosenAgain(index);
        before_ = -1;
    });
}

// Every way a user picks an entry starts in one of these.
void DropDownList::showPopup() {
    before_ = currentIndex();
    QComboBox::showPopup();
}

void DropDownList::keyPressEvent(QKeyEvent* e) {
    before_ = currentIndex();
    QComboBox::keyPressEvent(e);
}

void DropDownList::wheelEvent(QWheelEvent* e) {
    before_ = currentIndex();
    QComboBox::wheelEvent(e);
}

}  // namespace kelt
