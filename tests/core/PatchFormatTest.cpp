// IPS and BPS: what the program makes, a plain applier written from the
// formats' descriptions applies to the target, and what a plain maker
// makes, the program applies; broken patches are refused with their reason.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>

#include "../support/PatchReference.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

namespace kelt {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace ref = test::reference;

// Image-like bytes: stretches of noise between runs of one byte, as code and
// data lie between filled space in a cartridge.
Bytes RomLike(std::size_t size, std::uint32_t seed) {
    Bytes b(size);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential step. Only the top byte of each state is kept, because the low
        // bits of such a generator repeat with short periods.
        x = x * 1664525u + 1013904223u;
        // Every fifth 4 KiB block is filled with 0xFF. With (i/4096)%5==4, bytes 0x4000 to 0x4FFF
        // are filled, then 0x9000 to 0x9FFF, and so on.
        b[i] = (i / 4096) % 5 == 4 ? 0xFF : static_cast<std::uint8_t>(x >> 24);
    }
    return b;
}

// The name becomes the suffix of each parameterised test's name, so it must stay alphanumeric.
struct Pair {
    std::string name;
    Bytes source, target;
};

Pair Changed(std::string name, std::size_t size, const std::function<void(Bytes&)>& change) {
    // Every pair's source uses seed 1. That is why BlockMoved can rebuild the source with
    // RomLike(kSize, 1) and copy from it.
    Pair p{std::move(name), RomLike(size, 1), {}};
    p.target = p.source;
    change(p.target);
    return p;
}

std::vector<Pair> Pairs() {
    // Each pair starts from 256 KiB. The BpsMake tests index into this list (5 for BlockMoved, 1
    // for RunOfOneByte), so its order matters.
    constexpr std::size_t kSize = 256 << 10;
    return {
        Changed("OneValue", kSize, [](Bytes& t) { t[0x1234] ^= 0x5A; }),
        Changed("RunOfOneByte", kSize, [](Bytes& t) { std::fill_n(t.begin() + 0x2000, 0x500, 0x00); }),
        Changed("FirstAndLastByte", kSize,
                [](Bytes& t) {
                    // Changing both ends checks that a record or action can start at byte 0 and
                    // that one can end on the last byte.
                    t.front() ^= 1;
                    t.back() ^= 1;
                }),
        Changed("Grown", kSize,
                [](Bytes& t) {
                    const Bytes more = RomLike(32 << 10, 7);
                    t.insert(t.end(), more.begin(), more.end());
                    t.insert(t.end(), 100, 0x00);  // ends in zeros: the last byte must still be reached
                }),
        Changed("Shrunk", kSize, [](Bytes& t) { t.resize(t.size() - (32 << 10)); }),
        Changed("BlockMoved", kSize,
                [](Bytes& t) { std::copy_n(RomLike(kSize, 1).begin() + 0x10000, 1024, t.begin() + 0x30000); }),
        Changed("BlockDuplicated", kSize,
                [](Bytes& t) {
                    // The same 4 KiB from 0x20000 lands at 0x8000 and again at 0x9000, so the
                    // second landing repeats bytes already in the target.
                    const Bytes block(t.begin() + 0x20000, t.begin() + 0x21000);
                    std::copy(block.begin(), block.end(), t.begin() + 0x8000);
                    std::copy(block.begin(), block.end(), t.begin() + 0x9000);
                }),
        Changed("Identical", kSize, [](Bytes&) {}),
        Changed("AllNew", kSize, [](Bytes& t) { t = RomLike(t.size(), 99); }),
        Changed("LongRecords", kSize, [](Bytes& t) { std::fill_n(t.begin() + 100, 0x18000, 0x3C); }),
    };
}

class PatchRoundTrip : public testing::TestWithParam<Pair> {};

TEST_P(PatchRoundTrip, IpsMadeHereAppliesHereAndInThePlainApplier) {
    const Pair& p = GetParam();
    const Bytes patch = MakeIps(p.source, p.target);
    // Each patch is applied twice: once by the program's reader and applier, and once by the
    // reference applier that works on the raw bytes.
    EXPECT_EQ(ApplyIps(ReadIps(patch), p.source), p.target);
    EXPECT_EQ(ref::ApplyIps(patch, p.source), p.target);
}

TEST_P(PatchRoundTrip, BpsMadeHereAppliesHereAndInThePlainApplier) {
    const Pair& p = GetParam();
    const Bytes patch = MakeBps(p.source, p.target);
    EXPECT_EQ(ApplyBps(ReadBps(patch), p.source), p.target);
    EXPECT_EQ(ref::ApplyBps(patch, p.source), p.target);
}

TEST_P(PatchRoundTrip, PatchesOfThePlainMakersApplyHere) {
    const Pair& p = GetParam();
    // The other direction: patches from the reference makers, including a linear BPS with no
    // copies, must read and apply here.
    EXPECT_EQ(ApplyIps(ReadIps(ref::MakeIps(p.source, p.target)), p.source), p.target);
    EXPECT_EQ(ApplyBps(ReadBps(ref::MakeLinearBps(p.source, p.target)), p.source), p.target);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PatchRoundTrip, testing::ValuesIn(Pairs()),
                         [](const testing::TestParamInfo<Pair>& i) { return i.param.name; });

TEST(IpsMake, ARecordAtTheOffsetThatReadsEofStartsOneByteEarlier) {
    // A record placed at kIpsEofOffset would have its three offset bytes read as the end marker.
    // The maker instead starts the record one byte earlier, and the test checks that both appliers
    // still give the target.
    const Bytes source = RomLike(kIpsEofOffset + 64, 3);
    for (const std::size_t length : {1, 20}) {  // a plain record and an RLE run
        Bytes target = source;
        std::fill_n(target.begin() + kIpsEofOffset, length, 0xA5);
        const Bytes patch = MakeIps(source, target);
        EXPECT_EQ(ref::ApplyIps(patch, source), target);
        const IpsPatch read = ReadIps(patch);
        ASSERT_FALSE(read.records.empty());
        EXPECT_EQ(read.records.front().offset, kIpsEofOffset - 1);
        EXPECT_EQ(ApplyIps(read, source), target);
    }
}

TEST(IpsMake, RefusesAnImagePast16MiB) {
    // IPS offsets are three bytes long. A target of (16<<20)+1 = 16777217 bytes is one byte longer
    // than they can reach.
    const Bytes source(16, 0), target((16 << 20) + 1, 0);
    EXPECT_THROW(MakeIps(source, target), PatchError);
}

TEST(BpsMake, RunsOfOneByteAndRepeatsBecomeCopies) {
    // In BlockMoved the moved bytes equal the source at 0x10000. So exactly one SourceCopy covers
    // them, and no byte has to be carried in the patch as a TargetRead.
    const Pair moved = Pairs()[5];
    const BpsPatch p = ReadBps(MakeBps(moved.source, moved.target));
    EXPECT_EQ(p.Count(BpsAction::SourceCopy), 1);
    EXPECT_EQ(p.Count(BpsAction::TargetRead), 0);
    const Pair run = Pairs()[1];
    // The 0x500 zeros can be made by copying from target bytes just written.
    EXPECT_GE(ReadBps(MakeBps(run.source, run.target)).Count(BpsAction::TargetCopy), 1);
}

// What each kind of change costs against a linear patch of the same pair.
TEST(BpsMake, CopiesMakeItSmallerWhereABlockMovedOrRepeats) {
    constexpr std::size_t kSize = 3 << 20;
    const Bytes base = RomLike(kSize, 5);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        bool smaller;  // must be smaller than linear; otherwise no larger
    };
    const Case cases[] = {
        {"one value changed", [](Bytes& t) { t[0x123456] ^= 1; }, false},
        {"1 KiB block moved", [&](Bytes& t) { std::copy_n(base.begin() + 0x100000, 1024, t.begin() + 0x200000); },
         true},
        {"4 KiB block duplicated",
         [&](Bytes& t) {
             std::copy_n(base.begin() + 0x40000, 4096, t.begin() + 0x80000);
             std::copy_n(base.begin() + 0x40000, 4096, t.begin() + 0x90000);
         },
         true},
        {"64 KiB filled with one byte", [](Bytes& t) { std::fill_n(t.begin() + 0x50000, 0x10000, 0x00); }, true},
        {"expanded to 4 MiB",
         [](Bytes& t) {
             const Bytes more = RomLike(1 << 20, 11);
             t.insert(t.end(), more.begin(), more.end());
         },
         false},
    };
    for (const Case& c : cases) {
        Bytes target = base;
        c.change(target);
        const Bytes ours = MakeBps(base, target);
        const Bytes linear = ref::MakeLinearBps(base, target);
        // The sizes are printed for reading only; the assertions below do the checking.
        std::cout << "[ sizes    ] " << c.name << ": BPS " << ours.size() << " bytes, linear BPS " << linear.size()
                  << " bytes\n";
        EXPECT_EQ(ApplyBps(ReadBps(ours), base), target) << c.name;
        // A smaller case must come in under a quarter of the linear patch's size. The other cases
        // must simply be no larger than it.
        if (c.smaller)
            EXPECT_LT(ours.size() * 4, linear.size()) << c.name;
        else
            EXPECT_LE(ours.size(), linear.size()) << c.name;
    }
}

// Its time is printed for the README's table, not asserted: a busy machine
// would fail a budget that the program keeps.
TEST(BpsMake, FourMiBPairWithMovesRoundTripsAndIsTimed) {
    const Bytes source = RomLike(4 << 20, 21);
    Bytes target = source;
    // Blocks moved around, runs filled, new bytes: every path of the search.
    for (std::size_t i = 0; i < 64; ++i)
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(i * 0x9000 + 0x100), 1024,
                    target.begin() + static_cast<std::ptrdiff_t>((63 - i) * 0x10000));
    std::fill_n(target.begin() + 0x180000, 0x20000, 0xEA);
    const Bytes noise = RomLike(0x40000, 77);
    std::copy(noise.begin(), noise.end(), target.begin() + 0x300000);
    // Only MakeBps is timed. The check by the reference applier runs after the clock has stopped.
    const auto start = std::chrono::steady_clock::now();
    const Bytes patch = MakeBps(source, target);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ time     ] 4 MiB BPS: " << seconds << " s, " << patch.size() << " bytes\n";
    EXPECT_EQ(ref::ApplyBps(patch, source), target);
}

// --- refusals ---

Bytes SmallSource() { return RomLike(0x4000, 2); }
Bytes SmallTarget() {
    // The small target mixes one changed byte, a 40-byte run, a 64-byte block moved from 0x3000 to
    // 0x800, and 300 appended bytes. This gives both makers records, runs, copies and growth to
    // encode.
    Bytes t = SmallSource();
    t[0x100] ^= 0xFF;
    std::fill_n(t.begin() + 0x200, 40, 0x11);
    std::copy_n(SmallSource().begin() + 0x3000, 64, t.begin() + 0x800);
    t.insert(t.end(), 300, 0x22);
    return t;
}

// The patch is refused, or (for bytes IPS has no checksum over) gives
// something: never a crash, never an exception of another kind.
std::string IpsRefusal(const Bytes& patch) {
    // An empty string means the patch applied. Any exception other than PatchError passes out of
    // the helper and fails the test that called it.
    try {
        ApplyIps(ReadIps(patch), SmallSource());
    } catch (const PatchError& e) {
        return e.what();
    }
    return {};
}

std::string BpsRefusal(const Bytes& patch, const Bytes& source = SmallSource()) {
    try {
        // The source can be passed in so that a case can apply a valid patch to an image it was
        // not made for.
        ApplyBps(ReadBps(patch), source);
    } catch (const PatchError& e) {
        return e.what();
    }
    return {};
}

TEST(PatchRefusal, EveryCutIsRefused) {
    const Bytes ips = MakeIps(SmallSource(), SmallTarget());
    const Bytes bps = MakeBps(SmallSource(), SmallTarget());
    // Every prefix is tried, from the empty patch up to the one missing its last byte.
    for (std::size_t n = 0; n < ips.size(); ++n)
        EXPECT_NE(IpsRefusal(Bytes(ips.begin(), ips.begin() + static_cast<std::ptrdiff_t>(n))), "")
            << "IPS cut at " << n;
    for (std::size_t n = 0; n < bps.size(); ++n)
        EXPECT_NE(BpsRefusal(Bytes(bps.begin(), bps.begin() + static_cast<std::ptrdiff_t>(n))), "")
            << "BPS cut at " << n;
}

TEST(PatchRefusal, EveryFlippedBitOfABpsPatchIsRefused) {
    const Bytes bps = MakeBps(SmallSource(), SmallTarget());
    // BPS ends with a CRC-32 over the rest of the patch, and CRC-32 detects every single-bit
    // error. So each of the size*8 flips must be refused.
    for (std::size_t i = 0; i < bps.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes broken = bps;
            broken[i] ^= static_cast<std::uint8_t>(1 << bit);
            ASSERT_NE(BpsRefusal(broken), "") << "byte " << i << " bit " << bit;
        }
}

Bytes Ips(std::initializer_list<int> bytes) {
    // The helper supplies only the "PATCH" magic. Each case writes its records, the "EOF" and any
    // truncation itself.
    Bytes b = {'P', 'A', 'T', 'C', 'H'};
    for (const int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

Bytes Bps(std::uint64_t sourceSize, std::uint64_t targetSize, const Bytes& actions, const Bytes& source,
          const Bytes& target) {
    // The helper writes the magic, the source size, the target size and a metadata size of 0, then
    // the actions. After them come the source and target CRC-32s, low byte first, and last a
    // CRC-32 over everything before it. Because all the checksums are right, the patch can only
    // fail on the flaw the case put there.
    Bytes p = {'B', 'P', 'S', '1'};
    ref::PutNumber(p, sourceSize);
    ref::PutNumber(p, targetSize);
    ref::PutNumber(p, 0);
    p.insert(p.end(), actions.begin(), actions.end());
    for (const std::uint32_t crc : {ref::Crc(source), ref::Crc(target)})
        for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    const std::uint32_t own = ref::Crc(p);
    for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(own >> (8 * k)));
    return p;
}

// Number encodes one value the way the reference writer does, so an action header or a relative
// offset can be spliced between other parts.
Bytes Number(std::uint64_t n) {
    Bytes b;
    ref::PutNumber(b, n);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

TEST(PatchRefusal, NamesOffsetAndReason) {
    const Bytes s = SmallSource();
    const auto sn = static_cast<std::uint64_t>(s.size());
    struct Case {
        const char* name;
        Bytes patch;
        bool bps;
        std::string expected;
    };
    Bytes wrongSource = s;
    wrongSource[5] ^= 1;
    const Case cases[] = {
        {"IPS wrong magic", {'P', 'A', 'T', 'C', 'X', 'E', 'O', 'F'}, false, "at patch offset 0x0: not an IPS patch"},
        {"IPS missing EOF", Ips({0, 0, 1, 0, 1, 9}), false, "at patch offset 0xB: the patch is cut short: no \"EOF\""},
        {"IPS record past the patch", Ips({0, 0, 1, 0, 9, 1, 2, 'E', 'O', 'F'}), false,
         "at patch offset 0x5: a record of 9 bytes runs past the end of the patch"},
        {"IPS record past the largest image", Ips({0x80, 0, 0, 0, 0, 0x02, 0x01, 0, 'E', 'O', 'F'}), false,
         "at patch offset 0x5: a record it writes up to byte 8389121"},
        {"IPS record past the truncation", Ips({0, 0x10, 0, 0, 2, 1, 2, 'E', 'O', 'F', 0, 0x10, 0}), false,
         "a record writes past the end of the target (4096 bytes"},
        {"IPS empty RLE", Ips({0, 0, 1, 0, 0, 0, 0, 7, 'E', 'O', 'F'}), false, "an RLE record of no bytes"},
        {"IPS bytes after EOF", Ips({'E', 'O', 'F', 1}), false, "1 byte(s) after \"EOF\""},
        {"BPS wrong magic", Bytes{'B', 'P', 'S', '2', 0x80, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true,
         "at patch offset 0x0: not a BPS patch"},
        {"BPS wrong source", Bps(sn, sn, Number((sn - 1) << 2), s, s), true,
         "this patch is for another image: source CRC-32 " + CrcText(ref::Crc(s)) + ", this image " +
             CrcText(ref::Crc(wrongSource))},
        {"BPS action past the target", Bps(sn, 4, Number(4 << 2), s, s), true,
         "at patch offset 0x8: an action of 5 bytes at target byte 0 writes past the end of the target (4 bytes)"},
        {"BPS SourceRead past the source", Bps(2, 4, Number(3 << 2), Bytes(2), Bytes(4)), true,
         "a SourceRead at target byte 0 reads past the end of the source"},
        {"BPS TargetCopy from ahead", Bps(sn, 4, Concat({Number(3 << 2 | 3), Number(2)}), s, s), true,
         "a TargetCopy at target byte 0 copies from byte 1, outside the target written so far"},
        {"BPS SourceCopy before the source", Bps(sn, 4, Concat({Number(3 << 2 | 2), Number(3)}), s, s), true,
         "copies from byte -1, outside the source"},
        {"BPS size too large", Bps(sn, (9u << 20), {}, s, s), true, "the target size 9437184 is larger than any image"},
        {"BPS actions stop early", Bps(sn, 8, Number(3 << 2), s, s), true, "the actions stop at target byte 4 of 8"},
        {"BPS wrong target CRC", Bps(sn, 4, Number(3 << 2), s, s), true, "the result's CRC-32 is"},
    };
    for (const Case& c : cases) {
        // The one case whose patch is made for s is applied to wrongSource; every other case is
        // applied to s.
        const std::string got = c.bps ? BpsRefusal(c.patch, c.name == std::string("BPS wrong source") ? wrongSource : s)
                                      : IpsRefusal(c.patch);
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.name << ": " << got;
    }
}

TEST(PatchRefusal, ANumberTooLargeForAnyImage) {
    Bytes p = {'B', 'P', 'S', '1'};
    // In BPS numbers a byte without its top bit set means more bytes follow, so ten zero bytes
    // never end the source size. The refusal is reported at 0x4, where that number begins.
    p.insert(p.end(), 10, 0x00);  // a number that never ends within ten bytes
    p.insert(p.end(), {0x80, 0x80, 0x80});
    p.insert(p.end(), 12, 0);
    EXPECT_NE(BpsRefusal(p).find("at patch offset 0x4: the source size is too large"), std::string::npos)
        << BpsRefusal(p);
}

}  // namespace
}  // namespace kelt
