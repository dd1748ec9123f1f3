#pragma once
// A horizontal scroll bar that the keyboard can work: it takes Tab, and
// Right moves it right. Qt's scroll bars take no focus, and with their
// controls inverted (as Qt sets them, so the wheel scrolls the usual way)
// Right would step the value down.
#include <QScrollBar>

namespace kelt {

class HorizontalBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HorizontalBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace kelt
