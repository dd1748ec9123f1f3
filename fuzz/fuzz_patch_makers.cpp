// The IPS and BPS makers on arbitrary pairs: what they make reads back and
// applies to the target, byte for byte. The first bytes choose where the
// input splits into source and target and how the target is built from
// the source (a block moved, repeated, filled), so that copies are tried.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt;
    if (size < 6) return 0;
    const std::size_t split = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size - 5);
    const std::vector<std::uint8_t> source(data + 6, data + 6 + split);
    std::vector<std::uint8_t> target(data + 6 + split, data + size);
    // The target also repeats part of the source, then of itself.
    const std::size_t from = source.empty() ? 0 : data[2] % source.size();
    const std::size_t length = std::min<std::size_t>(source.size() - from, data[3] * 4u);
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data[4], target.size())),
                  source.begin() + static_cast<std::ptrdiff_t>(from),
                  source.begin() + static_cast<std::ptrdiff_t>(from + length));
    if (!target.empty()) target.insert(target.end(), data[5], target[target.size() / 2]);

    const std::vector<std::uint8_t> bps = MakeBps(source, target);
    if (ApplyBps(ReadBps(bps), source) != target) std::abort();
    const std::vector<std::uint8_t> ips = MakeIps(source, target);
    if (ApplyIps(ReadIps(ips), source) != target) std::abort();
    return 0;
}
