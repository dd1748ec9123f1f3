// The IPS and BPS readers on arbitrary bytes: each either reads the patch or
// refuses it with a PatchError; a patch read is applied to a small source
// without reading or writing outside it, and gives the size it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt;
    const std::span<const std::uint8_t> bytes(data, size);
    // The same bytes as either format, so seeds of one reach the other's
    // checks once their magic is mutated.
    try {
        const IpsPatch p = ReadIps(bytes);
        const std::vector<std::uint8_t> source(0x1000, 0xA5);
        const std::int64_t expected = p.TargetSize(static_cast<std::int64_t>(source.size()));
        if (expected <= (1 << 20)) {
            const auto out = ApplyIps(p, source);
            if (static_cast<std::int64_t>(out.size()) != expected) std::abort();
        }
    } catch (const PatchError&) {
    }
    try {
        const BpsPatch p = ReadBps(bytes);
        if (p.sourceSize <= (64 << 10)) {
            // A source the patch names by its size only: the CRC-32 check
            // refuses it unless the patch was made for these bytes.
            const std::vector<std::uint8_t> source(static_cast<std::size_t>(p.sourceSize), 0);
            try {
                const auto out = ApplyBps(p, source);
                if (static_cast<std::int64_t>(out.size()) != p.targetSize) std::abort();
            } catch (const PatchError&) {
            }
        }
    } catch (const PatchError&) {
    }
    return 0;
}
