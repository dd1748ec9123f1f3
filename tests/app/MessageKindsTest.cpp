// Every kind of message the user meets: a heading of its kind, what happened,
// and what the user can do; a question's buttons say what they do.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "ImageFaults.hpp"
#include "WritingActions.hpp"
#include "core/image/ImageChoice.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "shell/Module1.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/StatusLine.hpp"

namespace kelt::test {
namespace {

// What one box showed, read while it is up.
struct Shown {
    QString heading, body;
    QStringList buttons;
};

class BoxReader {
public:
    explicit BoxReader(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : catcher_(answer, [this] {
              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
              Shown s{box->text(), box->informativeText(), {}};
              for (QAbstractButton* b : box->buttons()) s.buttons.push_back(b->text());
              s.buttons.sort();
              shown.push_back(s);
          }) {}
    std::vector<Shown> shown;

private:
    MessageCatcher catcher_;
};

struct Kind {
    const char* name;
    QMessageBox::StandardButton answer;
    // Sets up and does the action that shows the box; false to skip.
    std::function<bool(BoxReader&)> run;
    QString heading;
    QString todo;         // a sentence of what the user can do
    QStringList buttons;  // a question's, sorted; empty for a message
};

bool FaultyWrite(BoxReader& reader, Fault fault) {
    MainWindowFixture w;
    MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234"));
    FaultyImage faulty(w.image);
    if (!faulty.Apply(fault)) return false;
    w.ClickSpecies(1);
    return !reader.shown.empty();
}

// A file of a size no image of the game has, or of another game's title,
// chosen in "Open".
bool Choose(BoxReader&, const std::vector<std::uint8_t>& bytes) {
    TempImage image(bytes);
    Module1 m;
    InitialiseModule(m);
    OpenDialog dialog(m, [] {});
    dialog.show();
    dialog.ChooseImage(image.Path());
    return true;
}

std::vector<std::uint8_t> OtherTitle() {
    auto b = demo::BuildDemoImage();
    std::copy_n("Super Mario World    ", 21, b.begin() + kInternalTitleAt);
    return b;
}

std::unique_ptr<Scene> Action(const char* name) {
    for (const WritingAction& a : WritingActions())
        if (std::string_view(a.name) == name) return a.make(false);
    return nullptr;
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"a write into a read-only file",
         QMessageBox::Ok,
         [](BoxReader& r) { return FaultyWrite(r, Fault::ReadOnly); },
         "Could not write DEMO.SMC",
         "Nothing was written",
         {}},
        // A file that cannot be opened at all was not read either.
        {"a write into a file that is gone",
         QMessageBox::Ok,
         [](BoxReader& r) { return FaultyWrite(r, Fault::Deleted); },
         "Could not read DEMO.SMC",
         "Nothing was written",
         {}},
        {"a value changed by another program",
         QMessageBox::Ok,
         [](BoxReader&) {
             auto scene = Action("species click");
             scene->Image().Poke(SpeciesOffset(0) + 2, {0x42, 0x00});  // species 0's damage, shown and not edited
             scene->Act();
             return true;
         },
         "DEMO.SMC changed on disk",
         "The window now shows the file as it is.",
         {}},
        {"text to write over another program's change",
         QMessageBox::No,
         [](BoxReader&) {
             auto scene = Action("Save Text");
             // The first character of the intro, as Get Text read it.
             const auto code = scene->Image().At(kIntroTextOffset + 1, 2);
             scene->Image().Poke(kIntroTextOffset + 1, code[0] == 0x1F ? std::vector<std::uint8_t>{0x85, 0xD6}
                                                                       : std::vector<std::uint8_t>{0x1F, 0xD7});
             scene->Act();
             return true;
         },
         "DEMO.SMC changed on disk",
         "\"Reload\" writes nothing",
         {"Reload", "Write mine"}},
        {"a text longer than the intro",
         QMessageBox::No,
         [](BoxReader&) {
             MainWindowFixture w;
             w.GoToPage(7);
             auto* text1 = w.Find<QPlainTextEdit>(QStringLiteral("Text1"));
             text1->setFocus();
             QTest::keyClicks(text1, QString(781, 'z'));
             Click(w.Find<QPushButton>(QStringLiteral("Command1")));
             return true;
         },
         "The text is longer than the intro",
         "go back and shorten the text",
         {"Go back", "Write the first 780"}},
        {"a file of no image's size",
         QMessageBox::Ok,
         [](BoxReader& r) { return Choose(r, std::vector<std::uint8_t>(1000, 0)); },
         "Not a Super Metroid image",
         "Choose an image of the game: a .smc or .sfc file, with or without a 512-byte copier header.",
         {}},
        {"a file of another game",
         QMessageBox::No,
         [](BoxReader& r) { return Choose(r, OtherTitle()); },
         "Not a Super Metroid image",
         "\"Choose another\" goes back to the list, with nothing written.",
         {"Choose another", "Open anyway"}},
    };
    return kinds;
}

TEST(MessageKinds, EachHasItsHeadingWhatHappenedAndWhatToDo) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        BoxReader reader(k.answer);
        if (!k.run(reader)) continue;  // a fault this machine cannot make
        // The box of this kind is the last one shown (a count comes first
        // for Save Text).
        ASSERT_FALSE(reader.shown.empty());
        const Shown& s = reader.shown.back();
        EXPECT_EQ(s.heading.toStdString(), k.heading.toStdString());
        EXPECT_FALSE(s.body.isEmpty());
        EXPECT_TRUE(s.body.contains(k.todo)) << s.body.toStdString();
        // Offsets are a detail after the sentence, never its start.
        EXPECT_FALSE(s.body.startsWith(QStringLiteral("0x"))) << s.body.toStdString();
        EXPECT_EQ(s.buttons.join("|").toStdString(),
                  (k.buttons.isEmpty() ? QStringLiteral("OK") : k.buttons.join("|")).toStdString());
    }
}

// The refusals leave the dialog up with nothing written; the question's
// default, and Escape, is the answer that changes nothing.
TEST(MessageKinds, AnotherGamesFileIsLeftAsItWasUnlessOpenAnywayIsChosen) {
    TempImage image(OtherTitle());
    const auto before = image.Bytes();
    Module1 m;
    InitialiseModule(m);
    OpenDialog dialog(m, [] {});
    dialog.show();
    QString defaultButton;
    {
        MessageCatcher no(QMessageBox::No, [&] {
            defaultButton = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->defaultButton()->text();
        });
        EXPECT_FALSE(dialog.ChooseImage(image.Path()));
    }
    EXPECT_EQ(defaultButton.toStdString(), "Choose another");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(image.Bytes(), before);
    MessageCatcher yes(QMessageBox::Yes);
    EXPECT_TRUE(dialog.ChooseImage(image.Path()));
}

}  // namespace
}  // namespace kelt::test
