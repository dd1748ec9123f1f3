// Another program (an assembler, a hex editor) writes the image between two
// of KELT's actions: what it wrote survives every action, except where the
// user edited the same value; an unchanged file is written exactly as ever.
#include <gtest/gtest.h>

#include "WritingActions.hpp"
#include "core/introtext/IntroRegion.hpp"

namespace kelt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Outside { Unchanged, ElsewhereChanged, SameFieldChanged };

struct Poke {
    std::int64_t at;
    Bytes bytes;
};

// A table row: what the user edits, what the other program pokes (elsewhere,
// and into the field the user edits), and the bytes each case ends with.
struct Case {
    const char* action;
    std::function<std::unique_ptr<Scene>()> make;
    std::vector<Poke> typed;      // what the user's edit writes
    std::vector<Poke> elsewhere;  // another program's change to values merely shown
    Poke sameField;               // another program's change to the value the user edits
};

std::unique_ptr<Scene> SpeciesClick() {
    return std::make_unique<MainScene>(
        false, [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234")); },
        [](MainWindowFixture& w) { w.ClickSpecies(1); });
}

std::unique_ptr<Scene> MainWindowClose() {
    return std::make_unique<MainScene>(
        false, [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234")); },
        [](MainWindowFixture& w) { w.form->close(); });
}

constexpr std::int32_t kRoom = 0x108ACB;  // Crateria room 1's enemies (Tag)

std::unique_ptr<Scene> PlaceEnemies() {
    return std::make_unique<MapperScene>(
        false,
        [](MapperFixture& w) {
            w.PressRoom(Crateria, 1);
            w.Retype(w.Box("TextX", 0), QStringLiteral("0123"));
        },
        [](MapperFixture& w) { w.PlaceEnemies(); });
}

const std::vector<Case>& Cases() {
    const std::int64_t hp0 = SpeciesOffset(0);
    static const std::vector<Case> cases = {
        {"species click",
         SpeciesClick,
         {{hp0, {0xD2, 0x04}}},
         // The big energy pick-up, species 0's damage and the Ceres timer.
         {{0x372CB, {0x63, 0x00}}, {hp0 + 2, {0x2A, 0x00}}, {0x200E, {0x30, 0x00}}},
         {hp0, {0x11, 0x11}}},
        {"close of the main window",
         MainWindowClose,
         {{hp0, {0xD2, 0x04}}},
         {{0x372CB, {0x63, 0x00}}, {0xB4CE, {0xE7, 0x03}}},
         {hp0, {0x11, 0x11}}},
        {"Place Enemies",
         PlaceEnemies,
         {{kRoom, {0x23, 0x01}}},
         // Row 1's x and row 2's speed: rows the user did not touch.
         {{kRoom + 16, {0x77, 0x07}}, {kRoom + 32 + 10, {0x55, 0x05}}},
         {kRoom, {0x99, 0x09}}},
    };
    return cases;
}

Bytes With(Bytes b, const std::vector<Poke>& pokes, int header = 0) {
    for (const Poke& p : pokes) std::copy(p.bytes.begin(), p.bytes.end(), b.begin() + p.at - (512 - header));
    return b;
}

TEST(OutsideChanges, WhatAnotherProgramWroteSurvivesAndOnlyEditsAreWritten) {
    for (const Case& c : Cases()) {
        for (const Outside outside : {Outside::Unchanged, Outside::ElsewhereChanged, Outside::SameFieldChanged}) {
            SCOPED_TRACE(::testing::Message() << c.action << ", case " << static_cast<int>(outside));
            auto scene = c.make();
            TempImage& image = scene->Image();
            if (outside == Outside::ElsewhereChanged)
                for (const Poke& p : c.elsewhere) image.Poke(p.at, p.bytes);
            if (outside == Outside::SameFieldChanged) image.Poke(c.sameField.at, c.sameField.bytes);
            const Bytes before = image.Bytes();
            MessageCatcher catcher;
            scene->Act();
            // The user's edit lands in every case, over the other program's
            // value of that very field too; everything else stays as the file
            // had it, the other program's values included.
            EXPECT_TRUE(image.Bytes() == With(before, c.typed, 512)) << "bytes other than the edit changed";
            if (outside == Outside::Unchanged) {
                EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("|").toStdString();
            } else {
                ASSERT_EQ(catcher.texts.size(), 1) << catcher.texts.join("|").toStdString();
                EXPECT_TRUE(
                    catcher.texts[0].startsWith("DEMO.SMC changed on disk\nAnother program changed DEMO.SMC "
                                                "after KELT read it. KELT wrote only the values you edited"))
                    << catcher.texts[0].toStdString();
            }
        }
    }
}

// Without another program, a click writes back even what it merely shows,
// clamps included, exactly as it always has.
TEST(OutsideChanges, AnUnchangedFileStillGetsItsClampsWrittenBack) {
    MainWindowFixture w([](TempImage& img) { img.Poke(0x200E, {0x99, 0x00}); });  // 99 seconds: clamped to 59
    MessageCatcher catcher;
    w.ClickSpecies(1);
    EXPECT_EQ(w.image.At(0x200E, 1)[0], 0x59);
    // Another program puts 99 back; the next click leaves it, as it was not edited.
    w.image.Poke(0x200E, {0x99});
    w.ClickSpecies(2);
    EXPECT_EQ(w.image.At(0x200E, 1)[0], 0x99);
    EXPECT_EQ(w.Stats(3)->text().size() + w.Stats(4)->text().size(), 4u);
    EXPECT_EQ(catcher.texts.filter("changed on disk").size(), 1);
}

// A change by another program to bytes the editor neither shows nor writes
// asks nothing: the click writes as into an unchanged file.
TEST(OutsideChanges, ASpeciesClickAsksNothingWhenOnlyOtherBytesChanged) {
    auto scene = SpeciesClick();
    scene->Image().Poke(0x300000, {0x42});
    MessageCatcher catcher;
    scene->Act();
    EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("|").toStdString();
    EXPECT_EQ(scene->Image().At(0x300000, 1)[0], 0x42);
    EXPECT_EQ(scene->Image().At(SpeciesOffset(0), 2), (Bytes{0xD2, 0x04}));  // 1234
}

// Save Text and Place Door write what the window read earlier. Only a change
// of those very bytes by another program asks first ("Write mine" or
// "Reload"); a change elsewhere in the file, or of its time alone, asks
// nothing and keeps the other program's bytes.
std::int64_t ShownByteOf(const std::string& action, Scene& scene) {
    if (action == "Save Text") return kIntroTextOffset + 1 + 6 * 3;  // a byte of the region the text was read from
    // The first byte of the door line opened.
    auto* list = static_cast<MapperScene&>(scene).w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
    return list->item(0)->data(Qt::UserRole).toLongLong() - 1;
}

TEST(OutsideChanges, SaveTextAndPlaceDoorAskOnlyWhenTheBytesTheyReadChanged) {
    enum class Poked { Elsewhere, ShownWriteMine, ShownReload };
    for (const Poked poked : {Poked::Elsewhere, Poked::ShownWriteMine, Poked::ShownReload}) {
        SCOPED_TRACE(static_cast<int>(poked));
        for (const WritingAction& action : WritingActions()) {
            const std::string name = action.name;
            if (name != "Save Text" && name != "Place Door") continue;
            SCOPED_TRACE(name);
            auto scene = action.make(false);
            const std::int64_t at = poked == Poked::Elsewhere ? 0x300000 : ShownByteOf(name, *scene);
            const std::uint8_t mark = static_cast<std::uint8_t>(scene->Image().At(at, 1)[0] ^ 0x5A);
            scene->Image().Poke(at, {mark});
            const Bytes before = scene->Image().Bytes();
            MessageCatcher catcher(poked == Poked::ShownReload ? QMessageBox::No : QMessageBox::Yes);
            scene->Act();
            const QStringList asked = catcher.texts.filter("changed on disk");
            if (poked == Poked::Elsewhere) {
                EXPECT_TRUE(asked.isEmpty()) << asked.join("|").toStdString();
                EXPECT_NE(scene->Image().Bytes(), before);
                EXPECT_EQ(scene->Image().At(at, 1)[0], mark) << "the other program's byte stays";
                continue;
            }
            ASSERT_EQ(asked.size(), 1) << catcher.texts.join("|").toStdString();
            EXPECT_TRUE(
                asked[0].startsWith("DEMO.SMC changed on disk\nAnother program changed DEMO.SMC after KELT read the "));
            if (poked == Poked::ShownWriteMine)
                EXPECT_NE(scene->Image().Bytes(), before);
            else
                EXPECT_TRUE(scene->Image().Bytes() == before) << "Reload writes nothing";
        }
    }
}

}  // namespace
}  // namespace kelt::test
