#pragma once
// What a box lets the user type: at most a number of characters (typing
// only; a text the program sets is never cut, so a stored value longer than
// the box is shown and written whole) and, for the property boxes, digits
// and backspace only.
#include <QObject>

class QLineEdit;

namespace kelt {

class TypingFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on box and is owned by it.
    static void Install(QLineEdit* box, int maxLength, bool digitsOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypingFilter(QLineEdit* box, int maxLength, bool digitsOnly);
    int maxLength_;
    bool digitsOnly_;
};

}  // namespace kelt
