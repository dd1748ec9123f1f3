/*
 * Filters key presses in a window's text boxes and buttons. A plain Return clicks a button; each
 * character typed into a box goes through HexKeyFilter, and only the characters it keeps reach the
 * box.
 */
#include "mapper/HexKeyPreview.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "core/boxtext/HexKeyFilter.hpp"

namespace kelt {
namespace {

// Keys with no text, and also Delete, Tab and Backtab, reach the box unfiltered.
bool TypesNoCharacter(const QKeyEvent& e) {
    return e.text().isEmpty() || e.key() == Qt::Key_Delete || e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
}

bool IsReturn(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }

}  // namespace

HexKeyPreview::HexKeyPreview(QWidget* window) : QObject(window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(this);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) button->installEventFilter(this);
}

bool HexKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        // Any other key goes on to the button, and so does Return held with Shift, Control or Alt.
        if (!IsReturn(key) || key.modifiers() & ~Qt::KeypadModifier) return false;
        // A held Return clicks only on its first press, but every repeat is still consumed.
        if (!key.isAutoRepeat()) button->click();
        return true;
    }
    return FilterTyping(watched, key);
}

bool HexKeyPreview::FilterTyping(QObject* box, const QKeyEvent& key) {
    // Enter types nothing into a box; it goes on to the box (Room ID chooses its room).
    if (TypesNoCharacter(key) || IsReturn(key)) return false;
    QString kept;
    for (const QChar c : key.text()) {
        // A zero from HexKeyFilter drops that character.
        const int passed = HexKeyFilter(c.unicode());
        if (passed != 0) kept.append(QChar(passed));
    }
    if (kept == key.text()) return false;
    if (!kept.isEmpty()) {
        // A lower-case digit: the box receives the upper-case key instead.
        const int code = kept.size() == 1 && kept[0].isLetter() ? Qt::Key_A + (kept[0].unicode() - 'A') : key.key();
        // Kept text "C" gives Key_A + 2, which is Key_C, and Shift is dropped from the modifiers.
        QKeyEvent upper(QEvent::KeyPress, code, key.modifiers() & ~Qt::ShiftModifier, kept, key.isAutoRepeat(),
                        static_cast<quint16>(key.count()));
        QCoreApplication::sendEvent(box, &upper);
    }
    // The original key is consumed even when every character was dropped.
    return true;
}

}  // namespace kelt
