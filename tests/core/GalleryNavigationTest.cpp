// Tab order and arrow keys over the gallery pages, from the catalogue's places.
#include <gtest/gtest.h>

#include <set>

#include "core/species/GalleryNavigation.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

// Page 0 is read row by row, left to right. The loop then proves that the pages below
// kGalleryPageCount hold every species exactly once, each on the page the catalogue gives it, and
// asking for page 7 gives an empty order.
TEST(GalleryNavigation, TabReadsEachPageRowByRow) {
    EXPECT_EQ(GalleryReadingOrder(0), (std::vector<int>{2, 6, 0, 1, 4, 7, 8, 3, 5, 9, 11, 10, 47, 48}));
    EXPECT_EQ(GalleryReadingOrder(6), (std::vector<int>{71, 69, 70}));  // one row, left to right
    std::set<int> seen;
    for (int page = 0; page < kGalleryPageCount; ++page)
        for (const int s : GalleryReadingOrder(page)) {
            EXPECT_EQ(SpeciesCatalogue()[static_cast<std::size_t>(s)].page, page) << s;
            EXPECT_TRUE(seen.insert(s).second) << s;
        }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kSpeciesCount));
    EXPECT_TRUE(GalleryReadingOrder(7).empty());
}

TEST(GalleryNavigation, ArrowsGoToTheNearestPictureThatWay) {
    using S = GalleryStep;
    struct Case {
        int from;
        GalleryStep step;
        std::optional<int> to;
    };
    // Where there is no picture that way, or the start lies outside 0 to kSpeciesCount - 1, the
    // case expects nullopt.
    const Case cases[] = {
        {2, S::Right, 6},
        {6, S::Right, 0},
        {2, S::Down, 1},
        {1, S::Up, 2},
        {0, S::Left, 4},  // the statue's middle is level with Big Fly, not Ripper
        {8, S::Down, 5},
        {3, S::Right, 5},
        {11, S::Right, 10},
        {10, S::Up, 5},
        {2, S::Left, std::nullopt},
        {2, S::Up, std::nullopt},
        {48, S::Right, std::nullopt},
        {48, S::Down, std::nullopt},
        {17, S::Right, 23},  // Spore Spawn and Kraid share the bottom row of Brinstar
        {-1, S::Right, std::nullopt},
        {kSpeciesCount, S::Left, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GalleryNeighbour(c.from, c.step), c.to) << c.from;
}

TEST(GalleryNavigation, ArrowsReachEveryPictureOfAPageAndNeverLeaveIt) {
    const GalleryStep steps[] = {GalleryStep::Left, GalleryStep::Right, GalleryStep::Up, GalleryStep::Down};
    // A depth-first walk starts from the first picture in reading order and takes all four arrow
    // steps from each picture it reaches; it reads front() unchecked, so every page below
    // kGalleryPageCount must hold at least one picture.
    for (int page = 0; page < kGalleryPageCount; ++page) {
        const auto order = GalleryReadingOrder(page);
        std::set<int> reached{order.front()};
        std::vector<int> todo{order.front()};
        while (!todo.empty()) {
            const int s = todo.back();
            todo.pop_back();
            for (const GalleryStep step : steps)
                if (const auto next = GalleryNeighbour(s, step)) {
                    // No arrow step may lead onto another page.
                    EXPECT_EQ(SpeciesCatalogue()[static_cast<std::size_t>(*next)].page, page);
                    if (reached.insert(*next).second) todo.push_back(*next);
                }
        }
        // Reaching as many pictures as the reading order lists means the arrows join the whole
        // page.
        EXPECT_EQ(reached.size(), order.size()) << "page " << page;
    }
}

}  // namespace
}  // namespace kelt
