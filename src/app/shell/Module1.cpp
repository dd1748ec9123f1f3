#include "shell/Module1.hpp"

namespace kelt {

EditorSession EditorSessionOf(Module1& m) {
    return EditorSession{m.Image, m.SpeciesOffsetTable, m.values, m.CurrentSpecies, m.SpeciesShownFlag, &m.shownBoxes};
}

void InitialiseModule(Module1& m) {
    m = Module1{};
    m.SpeciesOffsetTable = SpeciesOffsetTable();
}

}  // namespace kelt
