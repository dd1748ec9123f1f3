#pragma once
// A frame drawn around the control that has the keyboard focus, for the
// controls whose look does not show it (a scroll bar, a list): every control
// the keyboard reaches shows that it has it. (A species picture draws its
// own frame, as pointing at it does.)
#include <QPointer>
#include <QWidget>

namespace kelt {

class FocusMark : public QWidget {
    Q_OBJECT
public:
    // Gives window its mark; it follows the focus from then on.
    static FocusMark* Install(QWidget* window);
    // The control the mark stands around; null when it is hidden.
    QWidget* Marked() const { return marked_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusMark(QWidget* window);
    void Follow(QWidget* now);

    QPointer<QWidget> marked_;
};

}  // namespace kelt
