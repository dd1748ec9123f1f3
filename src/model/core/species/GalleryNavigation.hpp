#pragma once
// Moving through a gallery page without a pointer: the order in which Tab
// visits its pictures, and the picture an arrow key goes to. Worked out from
// the pictures' places in the catalogue, so a page reads as it looks.
#include <optional>
#include <vector>

namespace kelt {

// The species of a gallery page as they are read: top row first, each row
// from left to right (by the pictures' top, then left edges).
std::vector<int> GalleryReadingOrder(int page);

enum class GalleryStep { Left, Right, Up, Down };

// The picture of the same page that an arrow key moves to from species: the
// nearest one whose centre lies that way, a sideways offset counting double
// so the key keeps to its row or column; none at the page's edge.
std::optional<int> GalleryNeighbour(int species, GalleryStep step);

}  // namespace kelt
