#include "species/SpeciesArt.hpp"

#include <QPainter>

#include "shell/Twips.hpp"
#include "species/SpeciesCatalogue.hpp"

namespace kelt {

QPixmap SpeciesPicture(int index) {
    const SpeciesEntry& e = SpeciesCatalogue().at(static_cast<std::size_t>(index));
    QPixmap pm(Px(e.width), Px(e.height));
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(index));
    return pm;
}

}  // namespace kelt
