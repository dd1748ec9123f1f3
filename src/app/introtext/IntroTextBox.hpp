#pragma once
// Text1 of the intro page: a plain multi-line box with a maximum length that
// limits typing and pasting only (the program may set any text). Lengths are
// counted as the intro text counts them: a line break is two characters.
#include <QPlainTextEdit>
#include <vector>

namespace kelt {

class IntroTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit IntroTextBox(QWidget* parent);

    int MaxLength() const { return maxLength_; }  // 0: unlimited
    void SetMaxLength(int length) { maxLength_ = length; }
    // The text's length in the intro's count.
    int Length() const;
    // Records of the intro that hold its script, not a character (from the
    // region as last read): a character typed or pasted that would land on
    // one is refused with a message. Empty: none known.
    void SetScriptRecords(std::vector<bool> script) { script_ = std::move(script); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int Room() const;  // characters that may still be typed over the selection
    // True, after telling the user, when `count` characters put in place of
    // the selection would land on a record of the script.
    bool RefusedOverScript(int count);

    int maxLength_ = 0;
    std::vector<bool> script_;
};

}  // namespace kelt
