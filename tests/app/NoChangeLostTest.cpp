// An edit left without its writing action (colour bars not set, intro text
// not saved, a door line not placed) is never lost unseen: whatever replaces
// it, the status line names what was dropped, and the file is unchanged.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "WritingActions.hpp"
#include "shell/StatusLine.hpp"

namespace kelt::test {
namespace {

QString Said(const QWidget* w) { return StatusLine::Of(w)->Text(); }

TEST(NoChangeLost, IntroTextTypedAndNotSavedIsReportedWhenGetTextReplacesIt) {
    MainWindowFixture w;
    w.GoToPage(7);
    auto* text1 = w.Find<QPlainTextEdit>(QStringLiteral("Text1"));
    auto* getText = w.Find<QPushButton>(QStringLiteral("Command2"));
    auto* saveText = w.Find<QPushButton>(QStringLiteral("Command1"));
    const auto before = w.image.Bytes();
    Click(getText);
    StatusLine::Post(w.form.get(), QStringLiteral("-"));
    Click(getText);  // nothing typed: nothing dropped
    EXPECT_EQ(Said(w.form.get()), "-");

    // The box overwrites in place, as many characters as the intro has.
    const QString read = text1->toPlainText();
    text1->moveCursor(QTextCursor::Start);
    text1->moveCursor(QTextCursor::Down);
    QTest::keyClick(text1, Qt::Key_Delete);
    QTest::keyClicks(text1, read.contains("\nX") ? QStringLiteral("Y") : QStringLiteral("X"));
    ASSERT_NE(text1->toPlainText(), read);
    Click(getText);
    EXPECT_EQ(Said(w.form.get()).toStdString(),
              "Intro text typed and not saved was dropped: Get Text showed the text of DEMO.SMC in its place");
    EXPECT_EQ(text1->toPlainText(), read);
    EXPECT_EQ(w.image.Bytes(), before);

    // Typing saved, then read again, drops nothing.
    text1->moveCursor(QTextCursor::Start);
    text1->moveCursor(QTextCursor::Down);
    QTest::keyClick(text1, Qt::Key_Delete);
    QTest::keyClicks(text1, QStringLiteral("Q"));
    {
        MessageCatcher count;
        Click(saveText);
    }
    ASSERT_TRUE(Said(w.form.get()).contains("written to DEMO.SMC")) << Said(w.form.get()).toStdString();
    Click(getText);
    EXPECT_FALSE(Said(w.form.get()).contains("dropped")) << Said(w.form.get()).toStdString();
}

struct DoorLines {
    MapperFixture w;
    QListWidget* list = nullptr;
    DoorLines() {
        list = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
        const QPoint landing = MapperFixture::PixelSelecting(Crateria, 18);
        QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
        QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
    }
    void Open(int row) const {
        const QPoint line = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
    }
};

TEST(NoChangeLost, ADoorLineEditedAndNotPlacedIsReportedWhenAnotherLineIsOpened) {
    DoorLines d;
    ASSERT_GE(d.list->count(), 2);
    const auto before = d.w.image.Bytes();
    d.Open(0);
    StatusLine::Post(d.w.form, QStringLiteral("-"));
    d.Open(1);  // line 0 as loaded: nothing dropped
    EXPECT_EQ(Said(d.w.form), "-");

    // Another side for line 1: "Appear at" changes.
    auto* appearAt = d.w.Find<QLineEdit>(QStringLiteral("Door1_1"));
    const QString option = appearAt->text().endsWith("06") ? QStringLiteral("7") : QStringLiteral("6");
    Click(d.w.Find<QRadioButton>(QStringLiteral("DoorOption1_") + option));
    const QString edited = appearAt->text();
    ASSERT_TRUE(edited.endsWith("0" + option)) << edited.toStdString();
    d.Open(0);
    const QString said = Said(d.w.form);
    EXPECT_TRUE(said.startsWith("Door line at offset ")) << said.toStdString() << " / " << edited.toStdString();
    EXPECT_TRUE(said.contains(" was not placed: its edited fields ")) << said.toStdString();
    EXPECT_TRUE(said.contains(edited)) << said.toStdString();
    EXPECT_TRUE(said.endsWith(" were dropped")) << said.toStdString();
    EXPECT_EQ(d.w.image.Bytes(), before);

    // A line placed is no longer an edit: opening another drops nothing.
    const QString other = appearAt->text().endsWith("06") ? QStringLiteral("7") : QStringLiteral("6");
    Click(d.w.Find<QRadioButton>(QStringLiteral("DoorOption1_") + other));
    {
        MessageCatcher none;
        Click(d.w.Find<QPushButton>(QStringLiteral("Command2")));
    }
    ASSERT_TRUE(Said(d.w.form).startsWith("Door 1 of room F891 written to DEMO.SMC")) << Said(d.w.form).toStdString();
    d.Open(1);
    EXPECT_TRUE(Said(d.w.form).startsWith("Door 1 of room F891 written to DEMO.SMC")) << Said(d.w.form).toStdString();
}

}  // namespace
}  // namespace kelt::test
