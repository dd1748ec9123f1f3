/*
 * Filters events on every line edit of a columns x rows grid, with each box reached through the
 * BoxAt callback. The callback must return a box for each cell in range, and the constructor needs
 * at least one cell. Each box, on gaining focus, becomes the single tab stop, and arrow keys move
 * focus to a neighbour cell. That move then passes the stop along through the same focus-in path.
 */
#include "mapper/RowGroupKeys.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelt {

RowGroupKeys::RowGroupKeys(QObject* parent, BoxAt box, int columns, int rows)
    : QObject(parent), box_(std::move(box)), columns_(columns), rows_(rows) {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            QLineEdit* b = box_(c, r);
            b->installEventFilter(this);
            // ClickFocus keeps every box out of the Tab chain until MakeTabStop gives one of them
            // StrongFocus.
            b->setFocusPolicy(Qt::ClickFocus);
        }
    MakeTabStop(box_(0, 0));
}

void RowGroupKeys::MakeTabStop(QLineEdit* box) {
    // Re-entering the same box leaves the focus policies untouched.
    if (box == stop_) return;
    if (stop_) stop_->setFocusPolicy(Qt::ClickFocus);
    stop_ = box;
    stop_->setFocusPolicy(Qt::StrongFocus);
}

// Scans the grid row by row and compares each box to watched.
bool RowGroupKeys::Find(QObject* watched, int& column, int& row) const {
    for (row = 0; row < rows_; ++row)
        for (column = 0; column < columns_; ++column)
            if (box_(column, row) == watched) return true;
    return false;
}

bool RowGroupKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress) return false;
    int c = 0, r = 0;
    if (!Find(watched, c, r)) return false;
    if (event->type() == QEvent::FocusIn) {
        MakeTabStop(box_(c, r));
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key with any modifier but the keypad one, such as Shift with an arrow, stays with the box
    // for its own use, such as selecting text.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const QLineEdit* box = box_(c, r);
    int toC = c, toR = r;
    switch (key->key()) {
        case Qt::Key_Up:
            toR = r - 1;
            break;
        case Qt::Key_Down:
            toR = r + 1;
            break;
        case Qt::Key_Left:
            // Left leaves the box only when the cursor is at position 0 with nothing selected;
            // otherwise the box moves its cursor.
            if (box->cursorPosition() != 0 || box->hasSelectedText()) return false;
            toC = c - 1;
            break;
        case Qt::Key_Right:
            if (box->cursorPosition() != box->text().size() || box->hasSelectedText()) return false;
            toC = c + 1;
            break;
        default:
            return false;
    }
    // At the edge the key is still consumed, so focus neither leaves the group nor reaches the
    // box.
    if (toC < 0 || toC >= columns_ || toR < 0 || toR >= rows_) return true;  // the group's edge
    box_(toC, toR)->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace kelt
