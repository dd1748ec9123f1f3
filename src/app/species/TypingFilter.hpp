#pragma once
// What a box lets the user type: at most a number of characters (typing
// only; a text the program sets is never cut, so a stored value longer than
// the box is shown and written whole) and, for the property boxes, digits
// and backspace only. A paste (Ctrl+V, Shift+Insert, the context menu, the
// middle button) goes through the same rule; dropping text on the box is
// refused.
#include <QClipboard>
#include <QObject>

class QAction;
class QLineEdit;
class QMenu;

namespace kelt {

// The Paste entry of a line edit's standard context menu, if it has one.
QAction* PasteEntry(const QMenu& menu);

class TypingFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on box and is owned by it.
    static void Install(QLineEdit* box, int maxLength, bool digitsOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypingFilter(QLineEdit* box, int maxLength, bool digitsOnly);
    void Paste(QClipboard::Mode mode);
    bool ShowContextMenu(const QPoint& globalPos);

    QLineEdit* box_;
    int maxLength_;
    bool digitsOnly_;
};

}  // namespace kelt
