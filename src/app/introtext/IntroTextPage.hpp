#pragma once
// The "Intro Text" page (Frame1(7) of the main window): the 780 characters
// of the intro, read as text, overwritten in place and written back.
#include <QGroupBox>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/introtext/IntroText.hpp"
#include "shell/ActionRunner.hpp"

class QPushButton;

namespace kelt {

struct Module1;
class IntroTextBox;

class IntroTextPage : public QGroupBox {
    Q_OBJECT
public:
    IntroTextPage(Module1& m, QWidget* parent);

    // The text "Save Text" writes: UTF-8 with "\r\n" line breaks, as Text1
    // shows it upper-cased.
    const std::string& IntroText() const { return introText_; }
    // The region as "Get Text" last read it.
    const std::vector<std::uint8_t>& IntroTextBuffer() const { return introTextBuffer_; }

private:
    void TextChanged();
    void GetTextClicked();
    void SaveTextClicked();
    void ShowText(const std::string& text);
    void ImageRewritten();
    void TellDropped(const QString& typed);

    Module1& m_;
    IntroTextBox* Text1 = nullptr;
    // The region as the file held it at "Get Text" or the last save: the
    // bytes the text came from; empty before the first read.
    ShownBytes textShown_;
    std::string introText_;
    // What the box showed when its text was last read or saved: anything
    // else in it is typing not yet written.
    QString keptText_;
    std::vector<std::uint8_t> introTextBuffer_ = std::vector<std::uint8_t>(kIntroRegionSize, 0);
    QPushButton* Command1 = nullptr;  // "Save Text"
    QPushButton* Command2 = nullptr;  // "Get Text"
};

}  // namespace kelt
