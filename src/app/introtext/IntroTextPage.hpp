#pragma once
// The "Intro Text" page (Frame1(7) of the main window): the 780 characters
// of the intro, read as text, overwritten in place and written back.
#include <QGroupBox>

class QPushButton;

namespace kelt {

struct Module1;
class IntroTextBox;

class IntroTextPage : public QGroupBox {
    Q_OBJECT
public:
    IntroTextPage(Module1& m, QWidget* parent);

private:
    void TextChanged();
    void GetTextClicked();
    void SaveTextClicked();
    void ShowText(const std::string& text);

    Module1& m_;
    IntroTextBox* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Save Text"
    QPushButton* Command2 = nullptr;  // "Get Text"
};

}  // namespace kelt
