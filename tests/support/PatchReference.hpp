/*
 * ApplyIps and ApplyBps walk a patch front to back with one cursor and read every patch byte
 * through at(), so a patch cut short throws std::out_of_range. PutNumber writes the
 * variable-length BPS number that the number lambda in ApplyBps reads back, and Crc supplies the
 * CRC-32 values MakeLinearBps appends. MakeLinearBps emits only the two read commands, so the copy
 * commands in ApplyBps run only on patches made elsewhere.
 */
#pragma once
// IPS and BPS as their public descriptions put them, written apart from the
// program's own code and as plainly as possible: an applier and a maker of
// each, to check the program's patches against and to feed it patches it
// did not make. Standard C++ and zlib only, for the core and kelt-cli tests
// and the fuzz seeds.
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelt::test::reference {

using Bytes = std::vector<std::uint8_t>;

// crc32(0, nullptr, 0) gives zlib's starting value, so this is the plain CRC-32 of the whole
// vector.
inline std::uint32_t Crc(const Bytes& b) {
    return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), b.data(), static_cast<uInt>(b.size())));
}

// --- IPS ---

inline Bytes ApplyIps(const Bytes& patch, Bytes image) {
    std::size_t i = 5;
    // Reads n bytes big-endian through at(), so a patch cut short throws rather than reading past
    // its end.
    auto be = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | patch.at(at + k);
        return v;
    };
    for (;;) {
        if (patch.at(i) == 'E' && patch.at(i + 1) == 'O' && patch.at(i + 2) == 'F') {
            // Exactly three bytes after EOF are a new length, which cuts or zero-extends the
            // image; any other count leaves its size alone.
            if (patch.size() - (i + 3) == 3) image.resize(be(i + 3, 3));
            return image;
        }
        const std::uint32_t offset = be(i, 3), size = be(i + 3, 2);
        i += 5;
        // Size 0 marks an RLE record: a two-byte count and one byte repeated, with the image
        // zero-extended if the run reaches past its end.
        if (size == 0) {
            const std::uint32_t count = be(i, 2);
            const std::uint8_t value = patch.at(i + 2);
            i += 3;
            if (image.size() < offset + count) image.resize(offset + count, 0);
            for (std::uint32_t k = 0; k < count; ++k) image[offset + k] = value;
        } else {
            if (image.size() < offset + size) image.resize(offset + size, 0);
            for (std::uint32_t k = 0; k < size; ++k) image[offset + k] = patch.at(i + k);
            i += size;
        }
    }
}

// One record per run of differing bytes: an RLE record when they are all
// one byte, a plain one (split at 65535 bytes) otherwise.
inline Bytes MakeIps(const Bytes& source, const Bytes& target) {
    Bytes p = {'P', 'A', 'T', 'C', 'H'};
    auto put = [&](std::uint32_t v, int n) {
        for (int k = n - 1; k >= 0; --k) p.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    // Every byte past the source's end counts as differing, so a longer target's tail is always
    // written.
    auto differs = [&](std::size_t i) {
        return i >= source.size() || source[i] != target[i] ||
               (target.size() > source.size() && i + 1 == target.size());
    };
    std::size_t i = 0;
    while (i < target.size()) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < target.size() && differs(end) && end - i < 0xFFFF) ++end;
        // RLE only for runs of three or more equal bytes: five zeros cost 8 bytes as RLE against
        // 10 as a plain record.
        bool same = end - i >= 3;
        for (std::size_t k = i; same && k < end; ++k) same = target[k] == target[i];
        put(static_cast<std::uint32_t>(i), 3);
        if (same) {
            put(0, 2);
            put(static_cast<std::uint32_t>(end - i), 2);
            p.push_back(target[i]);
        } else {
            put(static_cast<std::uint32_t>(end - i), 2);
            p.insert(p.end(), target.begin() + static_cast<std::ptrdiff_t>(i),
                     target.begin() + static_cast<std::ptrdiff_t>(end));
        }
        i = end;
    }
    p.insert(p.end(), {'E', 'O', 'F'});
    if (target.size() < source.size()) put(static_cast<std::uint32_t>(target.size()), 3);
    return p;
}

// --- BPS ---

inline void PutNumber(Bytes& p, std::uint64_t data) {
    // Seven bits per byte, low bits first, with the high bit marking the last byte; subtracting 1
    // after each continued byte gives every number one encoding, so 127 is 0xFF and 128 is 0x00
    // 0x80.
    for (;;) {
        std::uint64_t x = data & 0x7f;
        data >>= 7;
        if (data == 0) {
            p.push_back(static_cast<std::uint8_t>(0x80 | x));
            break;
        }
        p.push_back(static_cast<std::uint8_t>(x));
        data--;
    }
}

inline Bytes ApplyBps(const Bytes& patch, const Bytes& source) {
    std::size_t i = 4;
    auto number = [&] {
        std::uint64_t data = 0, shift = 1;
        for (;;) {
            const std::uint8_t x = patch.at(i++);
            data += (x & 0x7f) * shift;
            if (x & 0x80) return data;
            shift <<= 7;
            data += shift;
        }
    };
    const std::uint64_t sourceSize = number(), targetSize = number(), metadata = number();
    i += metadata;
    if (sourceSize != source.size()) throw std::runtime_error("source size");
    Bytes target(targetSize);
    std::size_t out = 0;
    std::int64_t sourceRelative = 0, targetRelative = 0;
    // Stops before the last 12 bytes, the source, target and patch checksums, which are not
    // checked here.
    while (i < patch.size() - 12) {
        const std::uint64_t data = number();
        // The low two bits pick the command and the rest hold length minus one: 0 copies the
        // source byte at the same position, 1 takes patch bytes, 2 and 3 copy from source or
        // target at a moving offset.
        const std::uint64_t command = data & 3, length = (data >> 2) + 1;
        for (std::uint64_t k = 0; k < length; ++k) {
            if (command == 0) target.at(out) = source.at(out);
            if (command == 1) target.at(out) = patch.at(i++);
            if (command == 2 || command == 3) {
                if (k == 0) {
                    const std::uint64_t d = number();
                    std::int64_t& rel = command == 2 ? sourceRelative : targetRelative;
                    // Read once per command: bit 0 is the sign and the rest the distance the
                    // offset moves before copying.
                    rel += (d & 1 ? -1 : 1) * static_cast<std::int64_t>(d >> 1);
                }
                if (command == 2) target.at(out) = source.at(static_cast<std::size_t>(sourceRelative++));
                if (command == 3) target.at(out) = target.at(static_cast<std::size_t>(targetRelative++));
            }
            ++out;
        }
    }
    return target;
}

// Linear: SourceRead where the bytes stay, TargetRead where they change.
inline Bytes MakeLinearBps(const Bytes& source, const Bytes& target) {
    Bytes p = {'B', 'P', 'S', '1'};
    PutNumber(p, source.size());
    PutNumber(p, target.size());
    PutNumber(p, 0);
    std::size_t i = 0;
    while (i < target.size()) {
        const bool same = i < source.size() && source[i] == target[i];
        std::size_t end = i;
        while (end < target.size() && (end < source.size() && source[end] == target[end]) == same) ++end;
        // Example: source ABCD and target ABXD give 0x84 for two unchanged bytes, then 0x81 and X,
        // then 0x80 for the D.
        PutNumber(p, (end - i - 1) << 2 | (same ? 0 : 1));
        if (!same)
            p.insert(p.end(), target.begin() + static_cast<std::ptrdiff_t>(i),
                     target.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    // Checksums go little-endian: source, then target, then the patch's own CRC over everything
    // before it.
    for (const std::uint32_t crc : {Crc(source), Crc(target)})
        for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    const std::uint32_t own = Crc(p);
    for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(own >> (8 * k)));
    return p;
}

}  // namespace kelt::test::reference
