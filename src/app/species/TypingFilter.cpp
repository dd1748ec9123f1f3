#include "species/TypingFilter.hpp"

#include <QKeyEvent>
#include <QLineEdit>

#include "species/EditorBoxes.hpp"

namespace kelt {

TypingFilter::TypingFilter(QLineEdit* box, int maxLength, bool digitsOnly)
    : QObject(box), maxLength_(maxLength), digitsOnly_(digitsOnly) {}

void TypingFilter::Install(QLineEdit* box, int maxLength, bool digitsOnly) {
    box->installEventFilter(new TypingFilter(box, maxLength, digitsOnly));
}

bool TypingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* box = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty()) return false;  // arrows, Delete, Home: no character
    // Editing shortcuts (Ctrl+A, Ctrl+V, ...) type nothing and are left to
    // the box; every character typed goes through the rules.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
    const QChar c = text.at(0);
    if (c != QChar('\b') && !c.isPrint()) return false;
    if (digitsOnly_ && !PropKeyAccepted(c.unicode())) return true;
    if (c == QChar('\b')) return false;
    const int kept = static_cast<int>(box->text().size() - box->selectedText().size());
    return kept >= maxLength_;
}

}  // namespace kelt
