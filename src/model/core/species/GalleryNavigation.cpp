/*
 * Works out a gallery page's Tab order and arrow-key targets from the pictures' places in the
 * catalogue. The reading order sorts a page's species by top edge and then by left edge. Each
 * arrow step scans that order for the best-scoring picture ahead.
 */
#include "core/species/GalleryNavigation.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

const SpeciesEntry& Entry(int species) { return SpeciesCatalogue().at(static_cast<std::size_t>(species)); }

// Doubled centres keep the arithmetic in whole twips.
int CentreX2(const SpeciesEntry& e) { return 2 * e.left + e.width; }
int CentreY2(const SpeciesEntry& e) { return 2 * e.top + e.height; }

}  // namespace

std::vector<int> GalleryReadingOrder(int page) {
    std::vector<int> order;
    for (const SpeciesEntry& e : SpeciesCatalogue())
        if (e.page == page) order.push_back(e.index);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        const SpeciesEntry &ea = Entry(a), &eb = Entry(b);
        return ea.top != eb.top ? ea.top < eb.top : ea.left < eb.left;
    });
    return order;
}

std::optional<int> GalleryNeighbour(int species, GalleryStep step) {
    if (species < 0 || species >= kSpeciesCount) return std::nullopt;
    const SpeciesEntry& from = Entry(species);
    const bool across = step == GalleryStep::Left || step == GalleryStep::Right;
    const int sign = step == GalleryStep::Right || step == GalleryStep::Down ? 1 : -1;
    std::optional<int> best;
    long bestScore = 0;
    for (const int other : GalleryReadingOrder(from.page)) {
        if (other == species) continue;
        const SpeciesEntry& to = Entry(other);
        const long dx = CentreX2(to) - CentreX2(from), dy = CentreY2(to) - CentreY2(from);
        const long ahead = sign * (across ? dx : dy);
        // Pictures level with the start or behind it are skipped; when none is left, the result is
        // empty.
        if (ahead <= 0) continue;
        // Moving Right, a picture 10 ahead and 4 off the row scores 10 + 8 = 18, so it loses to
        // one 16 ahead on the same row, which scores 16.
        const long score = ahead + 2 * std::labs(across ? dy : dx);
        // The strict less-than keeps the first of equally scored pictures in reading order.
        if (!best || score < bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace kelt
