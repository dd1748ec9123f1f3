// Every writing action of the windows, with every file call of its write
// (the restore point's, the journal's, the image's) made to fail in every
// way: the image stays byte for byte as it was, no journal is left beside
// it, and a "KELT" box names the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "FaultyFiles.hpp"
#include "WritingActions.hpp"
#include "core/image/Journal.hpp"

namespace kelt::test {
namespace {

using Op = FaultyFiles::Op;

// Calls whose failure stops the action. (Removing a half-made copy that a
// crash may have left is worth a try, nothing more.)
bool IsFaultPoint(const FaultyFiles::Call& c) {
    const bool journal = c.name.ends_with("-journal");
    return c.op == Op::Write || c.op == Op::Sync || c.op == Op::SyncFolder || c.op == Op::Close || c.op == Op::Rename ||
           c.op == Op::MakeFolder || c.op == Op::Lock || c.op == Op::StatPath || (c.op == Op::Remove && journal);
}

// The scene's image as the dialog chooses it (headered, with restore
// points), reached through files.
void ThroughFiles(Scene& scene, FileSystem& files) {
    scene.State().Image = ImageFile(scene.Image().PathStd(), files);
    scene.State().Image.SetHeaderSize(kCopierHeaderSize);
    scene.State().Image.KeepRestorePoints();
}

// One test per action, so that the actions run side by side and none runs
// for long under the sanitizers.
class AllOrNothing : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AllOrNothing, EveryFaultPointLeavesTheImageAsItWas) {
    const FaultyFiles::Fault kinds[] = {FaultyFiles::Fault::Eio, FaultyFiles::Fault::Enospc,
                                        FaultyFiles::Fault::ShortThenEio};
    {
        const WritingAction& action = WritingActions()[GetParam()];
        SCOPED_TRACE(action.name);
        // A clean run: what the action writes, and the calls it makes.
        std::vector<FaultyFiles::Call> calls;
        std::vector<std::uint8_t> after;
        {
            auto scene = action.make(false);
            FaultyFiles files;
            ThroughFiles(*scene, files);
            const auto before = scene->Image().Bytes();
            MessageCatcher catcher;
            scene->Act();
            calls = files.calls;
            after = scene->Image().Bytes();
            ASSERT_NE(after, before) << "the action must write something";
        }
        int points = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!IsFaultPoint(calls[i])) continue;
            ++points;
            for (const auto kind : kinds) {
                SCOPED_TRACE(::testing::Message() << "call " << i << ": " << OpName(calls[i].op) << " " << calls[i].name
                                                  << ", fault " << static_cast<int>(kind));
                auto scene = action.make(false);
                FaultyFiles files;
                files.Arm(i, kind);
                ThroughFiles(*scene, files);
                const auto before = scene->Image().Bytes();
                MessageCatcher catcher;
                scene->Act();
                const std::string path = scene->Image().PathStd();
                EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path))) << "a journal was left";
                const bool imageClose = calls[i].op == Op::Close && calls[i].name == "DEMO.SMC";
                if (imageClose) {
                    // Past the image's sync the action is done; the close has nothing left to lose.
                    EXPECT_EQ(scene->Image().Bytes(), after);
                    EXPECT_TRUE(catcher.texts.filter("could not").isEmpty()) << catcher.texts.join("|").toStdString();
                    continue;
                }
                EXPECT_TRUE(scene->Image().Bytes() == before) << "the image changed";
                const QStringList told = catcher.texts.filter(QStringLiteral("DEMO.SMC"));
                ASSERT_EQ(told.size(), 1) << catcher.texts.join("|").toStdString();
                EXPECT_TRUE(told[0].contains(QStringLiteral("nothing was"), Qt::CaseInsensitive) ||
                            told[0].contains(QStringLiteral("as it was")))
                    << told[0].toStdString();
            }
        }
        EXPECT_GE(points, 14) << "restore point, journal, image and their syncs";
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, AllOrNothing, ::testing::Range<std::size_t>(0, WritingActions().size()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = WritingActions()[info.param].name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
}  // namespace kelt::test
