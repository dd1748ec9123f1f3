#pragma once
// The mapper's keyboard. Its text boxes see every typed character through
// HexKeyFilter first: only hex digits (lower case raised) and backspace get
// through. Keys that type no character (arrows, Home, End, Delete, Tab,
// modifiers) are not characters and pass. The filter sits on the text boxes
// alone, so Space still presses a button, a radio or the check box, and
// Return presses them too, as it does in a dialog.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kelt {

class HexKeyPreview : public QObject {
public:
    // Watches the text boxes and buttons inside window as they are now: the
    // mapper installs it once its load has made all its rows.
    explicit HexKeyPreview(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterTyping(QObject* box, const QKeyEvent& key);
};

}  // namespace kelt
