#pragma once
// The "Intro Text" page (Frame1(7) of the main window): the 780 characters
// of the intro, read as text, overwritten in place and written back.
#include <QGroupBox>
#include <cstdint>
#include <optional>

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
    // The image's count of outside changes when the text was read ("Get
    // Text"); none before the first read.
    std::optional<std::uint64_t> textReadAt_;
    QPushButton* Command1 = nullptr;  // "Save Text"
    QPushButton* Command2 = nullptr;  // "Get Text"
};

}  // namespace kelt
