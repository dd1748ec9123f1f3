#include "shell/Module1.hpp"

namespace kelt {

EditorSession EditorSessionOf(Module1& m) {
    return EditorSession{m.Image, m.SpeciesOffsetTable, m.values, m.CurrentSpecies, m.SpeciesShownFlag, &m.shownBoxes};
}

void InitialiseModule(Module1& m) {
    // The runner stays: windows may already listen to it.
    static_cast<ModuleState&>(m) = ModuleState{};
    m.SpeciesOffsetTable = SpeciesOffsetTable();
}

}  // namespace kelt
