/*
 * Holds typing and pasting in the intro box to the room its maximum length leaves, counted as the
 * intro counts (a line break is two), and refuses characters that would land on a script record.
 * CountOf and RecordsIn measure text; Room and RefusedOverScript use them; keyPressEvent and
 * insertFromMimeData check both before handing input to QPlainTextEdit. Neither check does
 * anything until SetMaxLength or SetScriptRecords has given it a value.
 */
#include "introtext/IntroTextBox.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "core/introtext/IntroText.hpp"
#include "shell/Messages.hpp"

namespace kelt {
namespace {

// A text as Qt holds it (paragraph separators in selections, "\n" in the
// document) measured in the intro's count.
int CountOf(QString text) {
    // selectedText() marks line breaks with U+2029, so they are turned into '\n' and a selection
    // is counted the same way as the whole text.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return IntroTextLength(IntroTextFromBox(text.toStdString()));
}

// Characters of a text that each take a record: code points, line breaks
// left out.
int RecordsIn(const QString& text) {
    int n = 0;
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && c != QChar::ParagraphSeparator && !c.isLowSurrogate()) ++n;
    return n;
}

}  // namespace

IntroTextBox::IntroTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

int IntroTextBox::Length() const { return CountOf(toPlainText()); }

// This is the room left once the selection is replaced. For example, with a maximum of 780, a text
// of 770 and 4 selected, the room is 780 - (770 - 4) = 14.
int IntroTextBox::Room() const { return maxLength_ - (Length() - CountOf(textCursor().selectedText())); }

bool IntroTextBox::RefusedOverScript(int count) {
    if (script_.empty() || count <= 0) return false;
    // The records before the selection start give the index of the first record the new characters
    // would cover. Indexes past the end of script_ are not checked.
    const int first = RecordsIn(toPlainText().left(textCursor().selectionStart()));
    for (int k = first; k < first + count && k < static_cast<int>(script_.size()); ++k) {
        if (!script_[static_cast<std::size_t>(k)]) continue;
        ShowMessage(this, QStringLiteral("Character %1 of the intro is a step of its script (it starts the next "
                                         "page), not a letter: it cannot be typed over.")
                              .arg(k + 1));
        return true;
    }
    return false;
}

void IntroTextBox::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && RefusedOverScript(RecordsIn(e->text()))) {
        e->accept();
        return;
    }
    if (maxLength_ > 0) {
        int needed = 0;
        // Return costs 2 because a line break counts as two characters. Other printable text and
        // tab are measured by CountOf.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            needed = 2;
        else if (!e->text().isEmpty() && (e->text().at(0).isPrint() || e->text().at(0) == QLatin1Char('\t')))
            needed = CountOf(e->text());
        if (needed > 0 && needed > Room()) {
            // Accepting the event without calling the base class means the key is never inserted.
            QApplication::beep();
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void IntroTextBox::insertFromMimeData(const QMimeData* source) {
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // "\r\n" is replaced before a lone '\r', so a Windows line break becomes one '\n' and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Keep as much of the pasted text as fits, whole characters only.
    int room = Room();
    qsizetype keep = 0;
    while (keep < text.size()) {
        // A surrogate pair is taken whole and costs 1, and '\n' costs 2. For example, with room 3,
        // "ab\nc" keeps "ab", because the break would need 2 with only 1 left.
        const qsizetype step = text.at(keep).isHighSurrogate() && keep + 1 < text.size() ? 2 : 1;
        const int cost = text.at(keep) == QLatin1Char('\n') ? 2 : 1;
        if (cost > room) break;
        room -= cost;
        keep += step;
    }
    // A refusal inserts nothing; the message has already been shown.
    if (RefusedOverScript(RecordsIn(text.left(keep)))) return;
    if (keep < text.size()) QApplication::beep();
    insertPlainText(text.left(keep));
}

}  // namespace kelt
