// The property boxes: what typing does to them, how they are written back,
// and what a failed write leaves.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <cstdio>

#include "MainWindowFixture.hpp"
#include "shell/Twips.hpp"
#include "species/TypingFilter.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;
using Bytes = std::vector<std::uint8_t>;

QColor Background(QLineEdit* box) { return box->palette().color(QPalette::Base); }
const QColor kWhite(255, 255, 255), kPink(255, 200, 200), kRed(255, 0, 0);

// Species 0 with small values, so no box starts pink.
void SmallSpeciesZero(test::TempImage& img) { img.Poke(test::SpeciesOffset(0), {100, 0, 10, 0, 8, 0, 8, 0}); }

TEST(SpeciesEditor, AboveTheClampTurnsRedAndIsWrittenAsFFFF) {
    MainWindowFixture w(SmallSpeciesZero);
    MainWindowFixture::Type(w.Prop(1), "70000");
    EXPECT_EQ(Background(w.Prop(1)), kRed);
    w.ClickSpecies(4);
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 8), (Bytes{100, 0, 0xFF, 0xFF, 8, 0, 8, 0}));
    w.ClickSpecies(0);
    EXPECT_EQ(w.Prop(1)->text(), "65535");
    EXPECT_EQ(Background(w.Prop(1)), kWhite);  // exactly 65535 is white
}

TEST(SpeciesEditor, APinkBoxStopsTheColourPass) {
    MainWindowFixture w(SmallSpeciesZero);
    MainWindowFixture::Type(w.Prop(0), "30000");
    EXPECT_EQ(Background(w.Prop(0)), kPink);
    MainWindowFixture::Type(w.Prop(1), "70000");
    EXPECT_EQ(Background(w.Prop(1)), kWhite);
    MainWindowFixture::Type(w.Prop(0), "19999");
    EXPECT_EQ(Background(w.Prop(0)), kWhite);
    EXPECT_EQ(Background(w.Prop(1)), kRed);
}

TEST(SpeciesEditor, OnlyDigitsAndBackspaceAreTypedAndAtMostFive) {
    MainWindowFixture w;
    MainWindowFixture::Type(w.Prop(3), "1a-2.+3E 4");
    EXPECT_EQ(w.Prop(3)->text(), "1234");
    QTest::keyClicks(w.Prop(3), "567");
    EXPECT_EQ(w.Prop(3)->text(), "12345");
    QTest::keyClick(w.Prop(3), Qt::Key_Backspace);
    EXPECT_EQ(w.Prop(3)->text(), "1234");
}

// Every way of pasting goes through the typing rule: the digits of the
// pasted text, as many as fit; and what is pasted is what is written.
TEST(SpeciesEditor, PastingKeepsOnlyTheDigitsThatFit) {
    MainWindowFixture w(SmallSpeciesZero);
    QClipboard* clipboard = QApplication::clipboard();

    clipboard->setText(QStringLiteral("12ab-3.4 56789"));
    QTest::keyClick(w.Prop(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Prop(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Prop(0)->text(), "12345");

    // Shift+Insert at the end of "10": room for three more.
    clipboard->setText(QStringLiteral("x9y8z7w6"));
    QTest::keyClick(w.Prop(1), Qt::Key_End);
    QTest::keyClick(w.Prop(1), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.Prop(1)->text(), "10987");

    // The context menu's Paste, over the selected "8".
    clipboard->setText(QStringLiteral("E5"));
    QTest::keyClick(w.Prop(3), Qt::Key_A, Qt::ControlModifier);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), w.Prop(3)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w.Prop(3), &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = PasteEntry(*menu);
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(w.Prop(3)->text(), "5");

    // Nothing left to paste: the box keeps its text.
    clipboard->setText(QStringLiteral("-.e"));
    QTest::keyClick(w.Prop(4), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Prop(4), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Prop(4)->text(), "8");
    EXPECT_FALSE(w.Prop(4)->acceptDrops());

    w.ClickSpecies(4);
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 8), (Bytes{0x39, 0x30, 0xEB, 0x2A, 5, 0, 8, 0}));
}

TEST(SpeciesEditor, EmptyWidthIsWrittenAsZeroAndTheSameSpeciesRewrites) {
    MainWindowFixture w(SmallSpeciesZero);
    MainWindowFixture::Type(w.Prop(3), "");
    MainWindowFixture::Type(w.Prop(4), "77");
    w.ClickSpecies(0);  // the species already shown: written and shown again
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0) + 4, 4), (Bytes{0, 0, 77, 0}));
    EXPECT_EQ(w.Prop(3)->text(), "0");
    EXPECT_EQ(w.Prop(4)->text(), "77");
}

TEST(SpeciesEditor, SpeciesNineAndSixtyFiveShareTheirRecord) {
    MainWindowFixture w;
    w.ClickSpecies(9);
    const QString hp = w.Prop(0)->text();
    w.ClickSpecies(65);
    EXPECT_EQ(w.Prop(0)->text(), hp);
    MainWindowFixture::Type(w.Prop(0), "2468");
    w.ClickSpecies(9);
    EXPECT_EQ(w.Prop(0)->text(), "2468");
    EXPECT_EQ(w.image.At(test::SpeciesOffset(9), 2), (Bytes{0xA4, 0x09}));
}

// The Ripper's picture edits the Ripper's header, $A0:D47F + 4.
TEST(SpeciesEditor, TheRipperEditsTheRipper) {
    MainWindowFixture w;
    w.ClickSpecies(6);
    EXPECT_EQ(w.Prop(0)->text(), "200");  // the game's Ripper; the Skree has 15
    MainWindowFixture::Type(w.Prop(0), "201");
    w.ClickSpecies(7);
    EXPECT_EQ(w.Prop(0)->text(), "15");
    EXPECT_EQ(w.image.At(0x105683, 2), (Bytes{201, 0}));
    EXPECT_EQ(w.image.At(0x105D83, 2), (Bytes{15, 0}));
}

// A placed Kago's width and height are the next enemy of its room's list:
// shown, read-only, and never written, at a click or at close, even when a
// text reaches the box without typing.
TEST(SpeciesEditor, PlacedKagosNeverWriteTheirWidthOrHeight) {
    MainWindowFixture w;
    for (const int s : {11, 48}) {
        w.ClickSpecies(s);
        const auto o = test::SpeciesOffset(s);
        const Bytes size = w.image.At(o + 4, 4);
        for (const int box : {3, 4}) {
            EXPECT_TRUE(w.Prop(box)->isReadOnly()) << s;
            EXPECT_TRUE(w.Prop(box)->toolTip().contains("next enemy")) << s;
        }
        const QString width = w.Prop(3)->text();
        QTest::keyClicks(w.Prop(3), "12");
        EXPECT_EQ(w.Prop(3)->text(), width);
        w.Prop(3)->setText("4321");
        w.Prop(4)->setText("");
        MainWindowFixture::Type(w.Prop(0), "9");
        if (s == 11) {
            w.ClickSpecies(0);
            EXPECT_FALSE(w.Prop(3)->isReadOnly());
            EXPECT_TRUE(w.Prop(3)->toolTip().isEmpty());
        } else {
            w.form->close();
        }
        EXPECT_EQ(w.image.At(o, 2), (Bytes{9, 0})) << s;
        EXPECT_EQ(w.image.At(o + 4, 4), size) << s;
    }
}

TEST(SpeciesEditor, AFailedWriteKeepsWhatWasTyped) {
    MainWindowFixture w;
    const auto image = w.image.Bytes();
    MainWindowFixture::Type(w.Prop(0), "4321");
    std::remove(w.image.PathStd().c_str());
    {
        test::MessageCatcher catcher;
        w.ClickSpecies(1);
        ASSERT_EQ(catcher.titles.size(), 1);
        EXPECT_EQ(catcher.titles[0], "KELT");
    }
    EXPECT_EQ(w.Prop(0)->text(), "4321");
    EXPECT_EQ(w.m.CurrentSpecies, 0);
    w.image.Write(image);
    // The file put back holds the bytes the window read: nothing to ask.
    test::MessageCatcher changed;
    w.ClickSpecies(1);
    EXPECT_TRUE(changed.texts.isEmpty()) << changed.texts.join("|").toStdString();
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 2), (Bytes{0xE1, 0x10}));
    EXPECT_EQ(w.m.CurrentSpecies, 1);
}

// The clamp is a rule of the write: a write that fails leaves the number as
// typed, and the box shows the clamped one only once it has been written.
TEST(SpeciesEditor, AFailedWriteKeepsANumberAboveTheClampAsTyped) {
    MainWindowFixture w(SmallSpeciesZero);
    const auto image = w.image.Bytes();
    MainWindowFixture::Type(w.Prop(1), "70000");
    std::remove(w.image.PathStd().c_str());
    {
        test::MessageCatcher catcher;
        w.ClickSpecies(4);
        ASSERT_EQ(catcher.titles.size(), 1);
    }
    EXPECT_EQ(w.Prop(1)->text(), "70000");
    EXPECT_EQ(Background(w.Prop(1)), kRed);
    w.image.Write(image);
    {
        test::MessageCatcher changed;  // the file put back is a new file to the program
        w.ClickSpecies(4);
    }
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0) + 2, 2), (Bytes{0xFF, 0xFF}));
    w.ClickSpecies(0);
    EXPECT_EQ(w.Prop(1)->text(), "65535");
}

}  // namespace
}  // namespace kelt
