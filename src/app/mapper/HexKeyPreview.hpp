#pragma once
// The mapper window's key preview: every character typed into any control of
// the window goes through HexKeyFilter first. Keys that type no character
// (arrows, Home, End, Delete, Tab, modifiers) are not characters and pass.
#include <QObject>

class QWidget;

namespace kelt {

class HexKeyPreview : public QObject {
public:
    // Watches the key presses of window and of every widget inside it.
    explicit HexKeyPreview(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace kelt
