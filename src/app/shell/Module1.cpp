#include "shell/Module1.hpp"

#include "image/HexText.hpp"

namespace kelt {

void InitialiseModule(Module1& m) {
    m = Module1{};
    m.SpeciesOffsetTable = SpeciesOffsetTable();
    m.IntroTextOffset = HexTextValue("6458E");
}

}  // namespace kelt
