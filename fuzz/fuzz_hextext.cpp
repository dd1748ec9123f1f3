// Arbitrary box texts through the text conversions: never a crash, never
// undefined behaviour, and the results keep their documented shapes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/image/HexText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t hex = kelt::HexTextValue(text);
    if (kelt::HexWordText(hex).size() != 4 || kelt::HexByteText(hex).size() != 2) std::abort();
    const double number = kelt::TextNumber(text);
    for (double v : {number, std::fabs(number), static_cast<double>(hex)}) {
        if (auto b = kelt::ToByte(v); b && std::fabs(*b - v) > 0.5) std::abort();
        if (auto w = kelt::ToInt16(v); w && std::fabs(*w - v) > 0.5) std::abort();
        if (auto d = kelt::ToInt32(v); d && std::fabs(*d - v) > 0.5) std::abort();
        (void)kelt::ToInt32Saturating(v);
        (void)kelt::ToInt16Saturating(v);
        if (kelt::HexWordTextOf(v).size() != 4) std::abort();
        (void)kelt::HexDigits(v);
    }
    return 0;
}
