#pragma once
// The small picture of each of the 74 species, drawn by the program at the
// size of its gallery frame.
#include <QPixmap>

namespace kelt {

// The picture of species index (0..73), exactly its catalogue frame size in
// pixels (width / 15 by height / 15), drawn with devicePixelRatio device
// pixels to each of them.
QPixmap SpeciesPicture(int index, qreal devicePixelRatio = 1.0);

}  // namespace kelt
