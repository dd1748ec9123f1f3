#include "mapper/HexKeyPreview.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "mapper/HexKeyFilter.hpp"

namespace kelt {
namespace {

bool TypesNoCharacter(const QKeyEvent& e) {
    return e.text().isEmpty() || e.key() == Qt::Key_Delete || e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
}

}  // namespace

HexKeyPreview::HexKeyPreview(QWidget* window) : QObject(window), window_(window) {
    // On the application, so controls made later (and the door pane's) are
    // covered too; events of other windows are left alone.
    qApp->installEventFilter(this);
}

bool HexKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || (widget != window_ && !window_->isAncestorOf(widget))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (TypesNoCharacter(*key)) return false;

    QString kept;
    for (const QChar c : key->text()) {
        const int passed = HexKeyFilter(c.unicode());
        if (passed != 0) kept.append(QChar(passed));
    }
    if (kept == key->text()) return false;
    if (!kept.isEmpty()) {
        // A lower-case digit: the control receives the upper-case key instead.
        const int code = kept.size() == 1 && kept[0].isLetter() ? Qt::Key_A + (kept[0].unicode() - 'A') : key->key();
        QKeyEvent upper(QEvent::KeyPress, code, key->modifiers() & ~Qt::ShiftModifier, kept, key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(watched, &upper);
    }
    return true;
}

}  // namespace kelt
