#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "introtext/IntroTextPage.hpp"
#include "shell/Module1.hpp"

namespace kelt {
namespace {

using test::MessageCatcher;
using test::TempImage;

constexpr std::int64_t kRegion = kIntroTextOffset;

class IntroTextPageTest : public ::testing::Test {
protected:
    IntroTextPageTest() {
        InitialiseModule(m);
        m.Image = ImageFile(img.PathStd());
        m.ImagePathStem = m.Image.Path().substr(0, m.Image.Path().size() - 4);
        page = std::make_unique<IntroTextPage>(m, nullptr);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        text1 = page->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    }
    void Press(const char* name) {
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    void GetText() { Press("Command2"); }
    // Save Text, answering its message boxes (a question with answer);
    // returns their texts.
    QStringList SaveText(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        MessageCatcher catcher(answer);
        Press("Command1");
        return catcher.texts;
    }
    // Puts the cursor at a place of the box's text and selects n characters
    // to the right, as the user does with the keyboard.
    void SelectAt(int position, int n) {
        QTextCursor c = text1->textCursor();
        c.setPosition(position);
        text1->setTextCursor(c);
        text1->setFocus();
        for (int i = 0; i < n; ++i) QTest::keyClick(text1, Qt::Key_Right, Qt::ShiftModifier);
    }
    // The place in the box of the n-th character that is not a line break.
    int PlaceOfCharacter(int n) const {
        const QString t = text1->toPlainText();
        for (int i = 0, seen = 0; i < t.size(); ++i)
            if (t[i] != '\n' && seen++ == n) return i;
        return -1;
    }
    std::array<std::uint8_t, 2> Code(int record) const {
        const auto b = img.At(kRegion + 6 * record + 1, 2);
        return {b[0], b[1]};
    }
    static std::array<std::uint8_t, 2> CodeOf(char c) {
        const int code = c == ' ' ? 0xD67D : c >= 'A' && c <= 'Z' ? 0xD685 + 6 * (c - 'A') : 0xD721 + 6 * (c - '0');
        return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
    }

    TempImage img;
    Module1 m;
    std::unique_ptr<IntroTextPage> page;
    QPlainTextEdit* text1 = nullptr;
};

TEST_F(IntroTextPageTest, GetTextShowsTheRecordsAndSavingThemChangesNothing) {
    const auto before = img.Bytes();
    GetText();
    QString shown = text1->toPlainText();
    EXPECT_TRUE(shown.startsWith('\n'));  // the first record's line value is 1
    EXPECT_TRUE(shown.contains("#\n"));   // the record without a character
    const int breaks = static_cast<int>(shown.count('\n'));
    EXPECT_EQ(QString(shown).remove('\n').toStdString(), demo::DemoIntroCharacters());
    EXPECT_EQ(std::vector<std::uint8_t>(page->IntroTextBuffer().begin(), page->IntroTextBuffer().begin() + 6),
              img.At(kRegion, 6));

    const QStringList texts = SaveText();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QString::number(780 + 2 * breaks));
    EXPECT_EQ(img.Bytes(), before);
}

TEST_F(IntroTextPageTest, TypedLowerCaseIsSavedAsUpperCaseInPlace) {
    GetText();
    const auto before = img.Bytes();
    SelectAt(PlaceOfCharacter(10), 5);
    QTest::keyClicks(text1, "hello");
    EXPECT_TRUE(text1->toPlainText().contains("hello"));  // shown as typed
    EXPECT_NE(page->IntroText().find("HELLO"), std::string::npos);

    SelectAt(PlaceOfCharacter(20), 1);
    QTest::keyClicks(text1, "?");  // no code: record 20 stays

    const QStringList texts = SaveText();
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(text1->toPlainText().contains("HELLO"));
    EXPECT_FALSE(text1->toPlainText().contains("hello"));
    auto expected = before;
    const std::string word = "HELLO";
    for (int i = 0; i < 5; ++i) {
        const auto code = CodeOf(word[static_cast<std::size_t>(i)]);
        expected[static_cast<std::size_t>(kRegion + 6 * (10 + i) + 1)] = code[0];
        expected[static_cast<std::size_t>(kRegion + 6 * (10 + i) + 2)] = code[1];
    }
    EXPECT_EQ(img.Bytes(), expected);
}

TEST_F(IntroTextPageTest, LineBreakReplacedByTwoLettersShiftsTheRestAndNothingPassesTheEnd) {
    GetText();
    const auto before = img.Bytes();
    const int count = text1->toPlainText().size() + static_cast<int>(text1->toPlainText().count('\n'));
    // The line break after character 40 (the demo's first line is shorter).
    const QString t = text1->toPlainText();
    const int brk = static_cast<int>(t.indexOf('\n', PlaceOfCharacter(5)));
    const int charsBefore = brk - static_cast<int>(t.left(brk).count('\n'));
    SelectAt(brk, 1);
    QTest::keyClicks(text1, "XY");

    const QStringList texts = SaveText(QMessageBox::Yes);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QString::number(count));  // the same count as before
    EXPECT_TRUE(texts[1].contains("780"));
    EXPECT_TRUE(texts[1].contains(" 2 "));  // the two that no longer fit
    // The shift moved characters onto the five script windows: kept, and told.
    EXPECT_TRUE(texts[2].startsWith("5 ")) << texts[2].toStdString();
    EXPECT_TRUE(texts[2].contains("173")) << texts[2].toStdString();

    EXPECT_EQ(Code(charsBefore), CodeOf('X'));
    EXPECT_EQ(Code(charsBefore + 1), CodeOf('Y'));
    // The character that was first after the break now lies two records on.
    const char next = demo::DemoIntroCharacters()[static_cast<std::size_t>(charsBefore)];
    EXPECT_EQ(Code(charsBefore + 2), CodeOf(next));
    const auto after = img.Bytes();
    EXPECT_TRUE(std::equal(after.begin() + kRegion + kIntroRegionSize, after.end(),
                           before.begin() + kRegion + kIntroRegionSize));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + kRegion, before.begin()));
    for (int k = 0; k < 780; ++k)  // line values and the bytes after the code never change
        for (const int j : {0, 3, 4, 5})
            ASSERT_EQ(after[static_cast<std::size_t>(kRegion + 6 * k + j)],
                      before[static_cast<std::size_t>(kRegion + 6 * k + j)]);
}

// The demo, as the game, holds the pointer that starts the intro's next page
// in five windows: shown as "#", never typed over, and kept by Save Text.
TEST_F(IntroTextPageTest, TheScriptWindowsRefuseTypingAndKeepTheirBytes) {
    GetText();
    const auto before = img.Bytes();
    const QString loaded = text1->toPlainText();
    for (const int k : {172, 329, 454, 589, 747}) {
        ASSERT_EQ(text1->toPlainText().at(PlaceOfCharacter(k)), '#') << k;
        for (const int selected : {1, 0}) {  // over the "#", and before it
            SelectAt(PlaceOfCharacter(k), selected);
            MessageCatcher catcher;
            QTest::keyClicks(text1, "x");
            ASSERT_EQ(catcher.texts.size(), 1) << k;
            EXPECT_TRUE(catcher.texts[0].contains(QString::number(k + 1))) << catcher.texts[0].toStdString();
        }
        // Pasting over it is refused the same way.
        SelectAt(PlaceOfCharacter(k - 1), 2);
        QApplication::clipboard()->setText(QStringLiteral("YZ"));
        MessageCatcher catcher;
        text1->paste();
        EXPECT_EQ(catcher.texts.size(), 1) << k;
    }
    EXPECT_EQ(text1->toPlainText(), loaded);
    // The "nothing" window after each takes a character like any other.
    SelectAt(PlaceOfCharacter(173), 1);
    QTest::keyClicks(text1, "q");
    EXPECT_EQ(SaveText().size(), 1);
    auto expected = before;
    expected[static_cast<std::size_t>(kRegion + 6 * 173 + 1)] = CodeOf('Q')[0];
    expected[static_cast<std::size_t>(kRegion + 6 * 173 + 2)] = CodeOf('Q')[1];
    EXPECT_EQ(img.Bytes(), expected);
}

TEST_F(IntroTextPageTest, DecimalPointAndColonAreTypedAndShown) {
    GetText();
    SelectAt(PlaceOfCharacter(10), 2);
    QTest::keyClicks(text1, QString::fromUtf8("\u00B7:"));
    EXPECT_EQ(SaveText().size(), 1);
    EXPECT_EQ(Code(10), (std::array<std::uint8_t, 2>{0x69, 0xD7}));
    EXPECT_EQ(Code(11), (std::array<std::uint8_t, 2>{0x75, 0xD7}));
    GetText();
    EXPECT_EQ(text1->toPlainText().mid(PlaceOfCharacter(10), 2), QString::fromUtf8("\u00B7:"));
}

TEST_F(IntroTextPageTest, SecondSaveShowsTheTextWithoutLineBreaks) {
    GetText();
    ASSERT_EQ(SaveText().size(), 1);
    EXPECT_TRUE(text1->toPlainText().contains('\n'));  // the box keeps them until it changes
    const QStringList second = SaveText();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0], "780");
    EXPECT_FALSE(text1->toPlainText().contains('\n'));
}

TEST_F(IntroTextPageTest, TypingAndPastingStopAtTheLoadedLength) {
    GetText();
    const QString loaded = text1->toPlainText();
    QTextCursor c = text1->textCursor();
    c.movePosition(QTextCursor::End);
    text1->setTextCursor(c);
    QTest::keyClicks(text1, "AB");
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClick(text1, Qt::Key_Tab);
    EXPECT_EQ(text1->toPlainText(), loaded);
    // Over a selection the same number of characters may be typed.
    SelectAt(PlaceOfCharacter(1), 2);
    QTest::keyClicks(text1, "QRS");
    EXPECT_EQ(text1->toPlainText().size(), loaded.size());

    // Pasting over three characters keeps only three of the pasted ones.
    SelectAt(PlaceOfCharacter(0), 3);
    QApplication::clipboard()->setText(QStringLiteral("WXYZ"));
    text1->paste();
    EXPECT_EQ(text1->toPlainText().size(), loaded.size());
    EXPECT_TRUE(text1->toPlainText().contains("WXY"));
    EXPECT_FALSE(text1->toPlainText().contains("WXYZ"));
}

// Before Get Text any length can be typed; the user is asked, before any
// byte is written, whether to write the first 780.
TEST_F(IntroTextPageTest, TooLongATextIsToldBeforeTheWriteAndNoWritesNothing) {
    const auto before = img.Bytes();
    text1->setFocus();
    QTest::keyClicks(text1, QString(781, 'z'));
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool untouchedWhenAsked = true;
        int shown = 0;  // the count and the question come before any write
        MessageCatcher catcher(answer, [&] {
            if (shown++ < 2) untouchedWhenAsked = untouchedWhenAsked && img.Bytes() == before;
        });
        Press("Command1");
        // Yes writes, and tells of the five Zs kept off the intro's script.
        ASSERT_EQ(catcher.texts.size(), answer == QMessageBox::Yes ? 3 : 2);
        EXPECT_EQ(catcher.texts[0], "781");
        EXPECT_EQ(catcher.buttons[1], QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(catcher.texts[1].contains(" 1 ")) << catcher.texts[1].toStdString();
        EXPECT_TRUE(untouchedWhenAsked);
        EXPECT_EQ(text1->toPlainText(), QString(781, 'Z'));
        if (answer == QMessageBox::No) {
            EXPECT_EQ(img.Bytes(), before);
        }
    }
    // Yes: the first 780 are written, nothing past the region.
    for (int k : {0, 779}) EXPECT_EQ(Code(k), CodeOf('Z'));
    const auto after = img.Bytes();
    EXPECT_TRUE(std::equal(after.begin() + kRegion + kIntroRegionSize, after.end(),
                           before.begin() + kRegion + kIntroRegionSize));
}

TEST_F(IntroTextPageTest, ImageFailuresAreToldAndKeepTheText) {
    text1->setFocus();
    QTest::keyClicks(text1, "kept");
    ASSERT_TRUE(QFile::remove(img.Path()));
    MessageCatcher catcher;
    GetText();
    ASSERT_EQ(catcher.titles.size(), 1);
    EXPECT_EQ(catcher.titles[0], "KELT");
    EXPECT_TRUE(catcher.texts[0].contains("DEMO.SMC"));
    EXPECT_EQ(text1->toPlainText(), "kept");
    Press("Command1");
    ASSERT_EQ(catcher.titles.size(), 3);  // the count, then the failure
    EXPECT_EQ(catcher.texts[1], "4");
    EXPECT_TRUE(catcher.texts[2].contains("DEMO.SMC"));
    EXPECT_EQ(text1->toPlainText(), "KEPT");
    EXPECT_FALSE(QFile::exists(img.Path()));
}

}  // namespace
}  // namespace kelt
