#pragma once
// Text1 of the intro page: a plain multi-line box with a maximum length that
// limits typing and pasting only (the program may set any text). Lengths are
// counted as the intro text counts them: a line break is two characters.
#include <QPlainTextEdit>

namespace kelt {

class IntroTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit IntroTextBox(QWidget* parent);

    int MaxLength() const { return maxLength_; }  // 0: unlimited
    void SetMaxLength(int length) { maxLength_ = length; }
    // The text's length in the intro's count.
    int Length() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int Room() const;  // characters that may still be typed over the selection

    int maxLength_ = 0;
};

}  // namespace kelt
