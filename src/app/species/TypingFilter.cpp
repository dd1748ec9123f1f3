#include "species/TypingFilter.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "core/boxtext/EditorBoxText.hpp"

namespace kelt {

TypingFilter::TypingFilter(QLineEdit* box, int maxLength, bool digitsOnly)
    : QObject(box), box_(box), maxLength_(maxLength), digitsOnly_(digitsOnly) {}

void TypingFilter::Install(QLineEdit* box, int maxLength, bool digitsOnly) {
    box->installEventFilter(new TypingFilter(box, maxLength, digitsOnly));
    box->setAcceptDrops(false);
}

void TypingFilter::Paste(QClipboard::Mode mode) {
    if (box_->isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    const int kept = static_cast<int>(box_->text().size() - box_->selectedText().size());
    const QString text = QString::fromStdU32String(PastedBoxText(clip.toStdU32String(), digitsOnly_, maxLength_, kept));
    // Like a key the filter drops, a paste of which nothing is left changes nothing.
    if (!text.isEmpty()) box_->insert(text);
}

QAction* PasteEntry(const QMenu& menu) {
    // The box's own menu names the entry as QLineEdit translates "&Paste",
    // followed by a tab and the shortcut.
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("edit-paste") ||
            a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
            return a;
    return nullptr;
}

bool TypingFilter::ShowContextMenu(const QPoint& globalPos) {
    QMenu* menu = box_->createStandardContextMenu();
    if (QAction* paste = PasteEntry(*menu)) {
        QObject::disconnect(paste, nullptr, box_, nullptr);
        connect(paste, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

bool TypingFilter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu:
            return ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
            if (QGuiApplication::clipboard()->supportsSelection()) Paste(QClipboard::Selection);
            return true;
        case QEvent::KeyPress:
            break;
        default:
            return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;  // arrows, Delete, Home: no character
    // Editing shortcuts (Ctrl+A, Ctrl+C, ...) type nothing and are left to
    // the box; every character typed goes through the rules.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
    const QChar c = text.at(0);
    if (c != QChar('\b') && !c.isPrint()) return false;
    if (digitsOnly_ && !PropKeyAccepted(c.unicode())) return true;
    if (c == QChar('\b')) return false;
    const int kept = static_cast<int>(box_->text().size() - box_->selectedText().size());
    return kept >= maxLength_;
}

}  // namespace kelt
