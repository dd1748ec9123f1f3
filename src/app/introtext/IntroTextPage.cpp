#include "introtext/IntroTextPage.hpp"

#include <QPushButton>
#include <QScrollBar>

#include "core/image/ImageError.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroStepName.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/image/RomImage.hpp"
#include "introtext/IntroTextBox.hpp"
#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {

IntroTextPage::IntroTextPage(Module1& m, QWidget* parent) : QGroupBox(QStringLiteral("Intro Text"), parent), m_(m) {
    setObjectName(QStringLiteral("Frame1_7"));

    Text1 = new IntroTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFont(KeltFont("Comic Sans MS", 8.25, true));
    Text1->setAccessibleName(QStringLiteral("Characters of the intro"));
    Text1->setAccessibleDescription(
        QStringLiteral("One character for each record of the intro; line breaks do not count"));
    // A tab is no character of the intro; Tab goes on to the buttons instead
    // of trapping the keyboard in the box.
    Text1->setTabChangesFocus(true);
    QPalette p = Text1->palette();
    p.setColor(QPalette::Base, Rgb(0, 0, 0));
    p.setColor(QPalette::Text, Rgb(192, 255, 192));
    Text1->setPalette(p);
    PlaceTw(Text1, 60, 270, 3375, 3345);
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });

    Command2 = new QPushButton(QStringLiteral("Get Text"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTw(Command2, 60, 3660, 1215, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { GetTextClicked(); });

    Command1 = new QPushButton(QStringLiteral("Save Text"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTw(Command1, 2220, 3660, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { SaveTextClicked(); });
    connect(&m_.Runner, &ActionRunner::imageRewritten, this, [this] { ImageRewritten(); });
}

void IntroTextPage::TextChanged() { introText_ = IntroUpperCase(IntroTextFromBox(Text1->toPlainText().toStdString())); }

void IntroTextPage::ShowText(const std::string& text) {
    const QString shown = QString::fromStdString(IntroTextForBox(text));
    if (shown == Text1->toPlainText()) return;
    // Keep the user's place: setting the text would move to the top.
    const int cursor = Text1->textCursor().position();
    const int scroll = Text1->verticalScrollBar()->value();
    Text1->setPlainText(shown);
    QTextCursor c = Text1->textCursor();
    c.setPosition(std::min<int>(cursor, static_cast<int>(Text1->document()->characterCount()) - 1));
    Text1->setTextCursor(c);
    Text1->verticalScrollBar()->setValue(scroll);
}

void IntroTextPage::GetTextClicked() {
    std::vector<std::uint8_t> region;
    try {
        region = ReadIntroRegion(m_.Image, kIntroTextOffset);
    } catch (const ImageError& e) {
        ShowImageError(this, e);  // the box keeps what it holds
        return;
    }
    introTextBuffer_ = region;
    textShown_.Clear();
    textShown_.Remember(kIntroTextOffset, region);
    const QString typed = Text1->toPlainText();
    const std::string text = IntroTextOfRegion(region);
    // Laying the whole text out again is most of this action's cost; when
    // the box already shows what was read there is nothing to redo.
    if (const QString shown = QString::fromStdString(IntroTextForBox(text)); shown != Text1->toPlainText())
        Text1->setPlainText(shown);
    introText_ = text;
    Text1->SetMaxLength(IntroTextLength(text));
    Text1->SetScriptRecords(IntroScriptRecords(region));
    TellDropped(typed);
    keptText_ = Text1->toPlainText();
}

void IntroTextPage::TellDropped(const QString& typed) {
    // Typing that was neither saved nor read back is lost to Get Text; the
    // status line names it rather than let it go unseen.
    if (typed == keptText_ || typed == Text1->toPlainText()) return;
    StatusLine::Post(this, QStringLiteral("Intro text typed and not saved was dropped: Get Text showed the text of %1 "
                                          "in its place")
                               .arg(WindowFileName(this)));
}

namespace {

bool AskTooLong(QWidget* parent, int beyond) {
    const ImageMessage m{
        QStringLiteral("The text is longer than the intro"),
        QStringLiteral("The intro has room for %1 characters, line breaks not counted. "
                       "The last %2 characters of this text will not be written.")
            .arg(kIntroRecordCount)
            .arg(beyond),
        QStringLiteral("Write the first %1 characters? Or go back and shorten the text, with nothing written.")
            .arg(kIntroRecordCount)};
    return AskByKind(parent, m, QStringLiteral("Write the first %1").arg(kIntroRecordCount), QStringLiteral("Go back"));
}

}  // namespace

void IntroTextPage::SaveTextClicked() {
    const std::string upper = IntroUpperCase(introText_);
    ShowText(upper);
    introText_ = upper;
    ShowMessage(this, QString::number(IntroTextLength(introText_)));
    // Asked before anything is written, so the user can stop and shorten the text.
    if (const int beyond = IntroCharactersBeyond(introText_); beyond > 0 && !AskTooLong(this, beyond)) return;

    introText_ = RemoveLineBreaks(introText_);
    ActionRunner& runner = m_.Runner;
    // The text came from the file as it was at "Get Text": another
    // program's change of those bytes since is only written over when the
    // user says so.
    switch (runner.AskIfChanged(this, m_.Image, textShown_, QStringLiteral("text"))) {
        case ActionRunner::Answer::Failed:
            return;
        case ActionRunner::Answer::Reload:
            GetTextClicked();
            return;
        case ActionRunner::Answer::Unchanged:
        case ActionRunner::Answer::WriteMine:
            break;
    }
    IntroWriteResult written;
    std::vector<std::uint8_t> after;
    if (!runner.RunPlan(this, m_.Image, [&](RomImage& image) {
            const std::vector<std::uint8_t> before = image.ReadRecord(kIntroTextOffset, kIntroRegionSize);
            written = WriteIntroText(image, kIntroTextOffset, introText_);
            after = image.ReadRecord(kIntroTextOffset, kIntroRegionSize);
            image.NameStep(IntroTextStepName(before, after));
        }))
        return;
    if (!textShown_.Empty()) {
        textShown_.Clear();
        textShown_.Remember(kIntroTextOffset, after);
    }
    keptText_ = Text1->toPlainText();
    StatusLine::Post(
        this,
        QStringLiteral("Intro text (%1 characters) written to %2").arg(introText_.size()).arg(WindowFileName(this)));
    // Characters moved onto the script's windows by an insertion earlier
    // in the text were kept out; the user is told rather than left to
    // find them missing.
    if (!written.kept.empty())
        ShowMessage(this, QStringLiteral("%1 character(s) fell on the intro's script (character %2 first) and "
                                         "were not written there.")
                              .arg(written.kept.size())
                              .arg(written.kept.front() + 1));
}

void IntroTextPage::ImageRewritten() {
    // Undo and redo are the program's own writes: the text read is shown
    // again as the file holds it now, without a question.
    if (!textShown_.Empty()) GetTextClicked();
}

}  // namespace kelt
