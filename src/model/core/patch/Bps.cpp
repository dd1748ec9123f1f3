/*
 * Reads, applies and makes BPS patches. ReadBps checks the magic, the sizes, the metadata and
 * every action against the target size, the source size and the target bytes described so far. It
 * turns each copy's relative offset into an absolute one, then checks the patch's own CRC-32.
 * ApplyBps runs those resolved steps, checking the source's size and CRC before and the result's
 * CRC after. MakeBps walks the target once: it prefers a SourceRead at the same offset, then
 * searches hashed 8-byte windows of source and target for longer copies, and gathers unmatched
 * bytes into TargetReads.
 */
#include "core/patch/Bps.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelt {
namespace {

constexpr std::uint8_t kMagic[4] = {'B', 'P', 'S', '1'};
// Three little-endian CRC-32s: source, target, then the patch itself.
constexpr std::size_t kFooterSize = 12;

// The caller keeps at + 3 inside b; the footer offset does.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Seven bits per byte, with 0x80 marking the last. The decrement after each continuation makes 128
// encode as 0x00 0x80, matching Number's added shift.
void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t n) {
    for (;;) {
        const auto low = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        if (n == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        --n;
    }
}

// A cursor over the patch that stops at end_, the footer, so actions never run into the CRCs.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t end) : bytes_(bytes), end_(end) {}

    std::size_t At() const { return at_; }
    void Skip(std::size_t n) { at_ += n; }
    // Callers check lengths against Left before Skip, which keeps at_ at or below end_.
    std::size_t Left() const { return end_ - at_; }

    // A number, refused when it runs past the actions or exceeds what any
    // size in a patch for an image KELT opens can be.
    std::uint64_t Number(const char* what) {
        // Kept so that errors point at the first byte of the number, not where reading stopped.
        const std::size_t start = at_;
        std::uint64_t data = 0, shift = 1;
        for (;;) {
            if (at_ >= end_)
                throw PatchError(static_cast<std::int64_t>(start),
                                 std::string("the patch is cut short inside ") + what);
            const std::uint8_t x = bytes_[at_++];
            data += (x & 0x7Fu) * shift;
            if (x & 0x80) break;
            shift <<= 7;
            // The added shift gives each length of encoding its own range, so 0x00 0x80 decodes to
            // 128 and not 0.
            data += shift;
            // The shift reaches 2^42 only on a sixth byte without the end bit, so no number takes
            // more than six bytes.
            if (shift > (std::uint64_t{1} << 35))
                throw PatchError(static_cast<std::int64_t>(start), std::string(what) + " is too large");
        }
        return data;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

}  // namespace

// Counts the steps of one action kind.
int BpsPatch::Count(BpsAction action) const {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [&](const BpsStep& s) { return s.action == action; }));
}

BpsPatch ReadBps(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        throw PatchError(0, "not a BPS patch: it does not start with \"BPS1\"");
    // The minimum is the magic, three one-byte numbers (source size, target size, metadata size)
    // and the footer.
    if (bytes.size() < 4 + 3 + kFooterSize)
        throw PatchError(static_cast<std::int64_t>(bytes.size()),
                         "the patch is cut short: no room for its sizes and "
                         "its three CRC-32s");
    const std::size_t footer = bytes.size() - kFooterSize;
    BpsPatch p;
    Reader in(bytes, footer);
    in.Skip(4);
    // Each size is checked against the largest image, with the error placed where its number
    // starts.
    auto size = [&](const char* what) {
        const std::size_t at = in.At();
        const std::uint64_t n = in.Number(what);
        if (n > static_cast<std::uint64_t>(kLargestPatchTarget))
            throw PatchError(static_cast<std::int64_t>(at), std::string(what) + " " + std::to_string(n) +
                                                                " is larger than any image KELT opens (" +
                                                                std::to_string(kLargestPatchTarget) + " bytes)");
        return static_cast<std::int64_t>(n);
    };
    p.sourceSize = size("the source size");
    p.targetSize = size("the target size");
    const std::size_t metaAt = in.At();
    const std::uint64_t metaSize = in.Number("the metadata size");
    // Compared as unsigned 64-bit before any cast, so a huge metadata size cannot wrap.
    if (metaSize > in.Left())
        throw PatchError(static_cast<std::int64_t>(metaAt), "the metadata runs past the end of the patch");
    p.metadata.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.At()),
                      bytes.begin() + static_cast<std::ptrdiff_t>(in.At() + metaSize));
    in.Skip(static_cast<std::size_t>(metaSize));

    // out counts target bytes described so far; each copy kind keeps its own cursor, which the
    // next copy of that kind moves from.
    std::int64_t out = 0, sourceRelative = 0, targetRelative = 0;
    while (in.Left() > 0) {
        const auto at = static_cast<std::int64_t>(in.At());
        const std::uint64_t n = in.Number("an action");
        BpsStep s;
        // The low two bits pick the action and the rest is the length minus one: 13 gives action 1
        // and length 4.
        s.action = static_cast<BpsAction>(n & 3);
        const std::uint64_t length = (n >> 2) + 1;
        // Checked before the per-action tests, so out never passes targetSize.
        if (length > static_cast<std::uint64_t>(p.targetSize - out))
            throw PatchError(at, "an action of " + std::to_string(length) + " bytes at target byte " +
                                     std::to_string(out) + " writes past the end of the target (" +
                                     std::to_string(p.targetSize) + " bytes)");
        s.length = static_cast<std::int64_t>(length);
        switch (s.action) {
            case BpsAction::SourceRead:
                if (out + s.length > p.sourceSize)
                    throw PatchError(at, "a SourceRead at target byte " + std::to_string(out) +
                                             " reads past the end of the source (" + std::to_string(p.sourceSize) +
                                             " bytes)");
                // A SourceRead copies the source at the same offset as the target.
                s.from = out;
                break;
            case BpsAction::TargetRead:
                if (length > in.Left())
                    throw PatchError(at, "a TargetRead of " + std::to_string(length) +
                                             " bytes runs past the end of the patch's actions");
                // For a TargetRead, from is an offset into the patch bytes, which ApplyBps copies
                // from.
                s.from = static_cast<std::int64_t>(in.At());
                in.Skip(static_cast<std::size_t>(length));
                break;
            case BpsAction::SourceCopy:
            case BpsAction::TargetCopy: {
                const bool source = s.action == BpsAction::SourceCopy;
                const std::uint64_t d = in.Number("a copy's offset");
                // The low bit is the sign and the rest the size: d = 7 moves the cursor back by 3.
                const auto delta = static_cast<std::int64_t>(d >> 1);
                std::int64_t& relative = source ? sourceRelative : targetRelative;
                relative += (d & 1) ? -delta : delta;
                // A TargetCopy may overlap what it writes, but must start
                // in what is already written.
                const bool inside =
                    source ? relative >= 0 && relative + s.length <= p.sourceSize : relative >= 0 && relative < out;
                if (!inside)
                    throw PatchError(at, std::string(source ? "a SourceCopy" : "a TargetCopy") + " at target byte " +
                                             std::to_string(out) + " copies from byte " + std::to_string(relative) +
                                             (source ? ", outside the source" : ", outside the target written so far"));
                s.from = relative;
                // The cursor moves past the copied bytes, where the next copy of the same kind
                // starts from.
                relative += s.length;
                break;
            }
        }
        out += s.length;
        p.steps.push_back(s);
    }
    // The actions must describe exactly targetSize bytes.
    if (out != p.targetSize)
        throw PatchError(static_cast<std::int64_t>(footer), "the actions stop at target byte " + std::to_string(out) +
                                                                " of " + std::to_string(p.targetSize) +
                                                                ": the patch is cut short or damaged");
    p.sourceCrc = Le32(bytes, footer);
    p.targetCrc = Le32(bytes, footer + 4);
    p.patchCrc = Le32(bytes, footer + 8);
    // The patch CRC covers every byte except its own four.
    const std::uint32_t actual = PatchCrc32(bytes.first(bytes.size() - 4));
    if (actual != p.patchCrc)
        throw PatchError(static_cast<std::int64_t>(footer + 8), "the patch's own CRC-32 is " + CrcText(p.patchCrc) +
                                                                    " but its bytes give " + CrcText(actual) +
                                                                    ": the patch is damaged");
    // Kept whole because TargetRead steps point into it.
    p.bytes.assign(bytes.begin(), bytes.end());
    return p;
}

// Checks whether the patch was made for this source, by size and CRC, without applying it.
bool BpsFits(const BpsPatch& patch, std::span<const std::uint8_t> source) {
    return static_cast<std::int64_t>(source.size()) == patch.sourceSize && PatchCrc32(source) == patch.sourceCrc;
}

std::vector<std::uint8_t> ApplyBps(const BpsPatch& patch, std::span<const std::uint8_t> source) {
    const auto size = static_cast<std::int64_t>(source.size());
    if (size != patch.sourceSize)
        throw PatchError(-1, "this patch is for another image: source of " + std::to_string(patch.sourceSize) +
                                 " bytes, this image " + std::to_string(size));
    if (const std::uint32_t crc = PatchCrc32(source); crc != patch.sourceCrc)
        throw PatchError(-1, "this patch is for another image: source CRC-32 " + CrcText(patch.sourceCrc) +
                                 ", this image " + CrcText(crc));
    // ReadBps has checked each step's range against these sizes, so for a patch read by it every
    // copy below stays inside out and its input.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(patch.targetSize));
    std::size_t at = 0;
    for (const BpsStep& s : patch.steps) {
        const auto n = static_cast<std::size_t>(s.length);
        const auto from = static_cast<std::size_t>(s.from);
        switch (s.action) {
            case BpsAction::SourceRead:
            case BpsAction::SourceCopy:
                std::memcpy(out.data() + at, source.data() + from, n);
                break;
            case BpsAction::TargetRead:
                std::memcpy(out.data() + at, patch.bytes.data() + from, n);
                break;
            case BpsAction::TargetCopy:
                // Byte by byte: a copy that overlaps its own output repeats it.
                for (std::size_t i = 0; i < n; ++i) out[at + i] = out[from + i];
                break;
        }
        at += n;
    }
    // Damage that kept the patch CRC but changed the result is caught here.
    if (const std::uint32_t crc = PatchCrc32(out); crc != patch.targetCrc)
        throw PatchError(-1, "the result's CRC-32 is " + CrcText(crc) + " but the patch expects " +
                                 CrcText(patch.targetCrc) + ": the patch is damaged");
    return out;
}

namespace {

constexpr std::size_t kWindow = 8;  // bytes hashed; shorter matches are not worth a copy
// Only every fourth window is indexed, which quarters the index's cost (its
// writes miss the cache); every position is looked up, so a match of 11
// bytes or more still meets an indexed window and is then grown backwards.
constexpr std::int64_t kStride = 4;
// About two heads for each indexed window, up to a million: a small pair
// does not pay for the table of a large one.
constexpr int kMostHashBits = 20;
constexpr int kChainDepth = 32;  // candidates tried at a position
constexpr std::int64_t kShortestSourceRead = 4;

// Reads 8 unaligned bytes through memcpy; callers keep p at least 8 bytes before the end. The top
// bits of the multiplied value give the slot.
std::uint32_t Hash(const std::uint8_t* p, int bits) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<std::uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Compares 8 bytes at a time, then finishes byte by byte, never past most.
std::int64_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::int64_t most) {
    std::int64_t n = 0;
    while (n + 8 <= most) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) break;
        n += 8;
    }
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

// Positions of every fourth 8-byte window, chained by hash: the newest first.
class WindowIndex {
public:
    // A 64 KiB input has 16384 windows; their bit_width of 15, plus 1, gives 16 bits and 65536
    // heads, and 20 bits caps larger inputs.
    explicit WindowIndex(std::size_t size)
        : bits_(std::clamp(static_cast<int>(std::bit_width(size / kStride)) + 1, 8, kMostHashBits)),
          head_(std::size_t{1} << bits_, -1),
          prev_(size / kStride + 1, -1) {}
    // at must be a multiple of kStride, because prev_ is indexed by at / kStride; the old head is
    // chained behind the new one.
    void Add(const std::uint8_t* base, std::int64_t at) {
        const std::uint32_t h = Hash(base + at, bits_);
        prev_[static_cast<std::size_t>(at / kStride)] = head_[h];
        head_[h] = static_cast<std::int32_t>(at);
    }
    // -1 ends a chain.
    std::int32_t First(const std::uint8_t* p) const { return head_[Hash(p, bits_)]; }
    std::int32_t Next(std::int32_t at) const { return prev_[static_cast<std::size_t>(at / kStride)]; }

private:
    int bits_;
    std::vector<std::int32_t> head_, prev_;
};

class BpsWriter {
public:
    BpsWriter(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> target) : out_(out), target_(target) {}

    // Emits the bytes between pending_ and upTo as one TargetRead, or nothing when none wait.
    void Flush(std::int64_t upTo) {
        if (pending_ >= upTo) return;
        PutNumber(out_, static_cast<std::uint64_t>(upTo - pending_ - 1) << 2 | 1);
        out_.insert(out_.end(), target_.begin() + pending_, target_.begin() + upTo);
        pending_ = upTo;
    }
    // Flushes the gap before the action so every target byte belongs to exactly one action, in
    // order.
    void Action(BpsAction a, std::int64_t at, std::int64_t length, std::int64_t from) {
        Flush(at);
        PutNumber(out_, static_cast<std::uint64_t>(length - 1) << 2 | static_cast<std::uint64_t>(a));
        if (a == BpsAction::SourceCopy || a == BpsAction::TargetCopy) {
            std::int64_t& relative = a == BpsAction::SourceCopy ? sourceRelative_ : targetRelative_;
            const std::int64_t d = from - relative;
            // With the cursor at 100 and from = 90, d is -10, which is written as 21.
            PutNumber(out_, static_cast<std::uint64_t>(d < 0 ? -d : d) << 1 | (d < 0 ? 1u : 0u));
            relative = from + length;
        }
        pending_ = at + length;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::span<const std::uint8_t> target_;
    std::int64_t pending_ = 0;  // the first target byte no action has written yet
    std::int64_t sourceRelative_ = 0, targetRelative_ = 0;
};

}  // namespace

std::vector<std::uint8_t> MakeBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                  const std::string& metadata) {
    // Both sizes are checked here, since the reader refuses larger ones.
    const auto S = static_cast<std::int64_t>(source.size());
    const auto T = static_cast<std::int64_t>(target.size());
    if (S > kLargestPatchTarget || T > kLargestPatchTarget)
        throw PatchError(
            -1, "an image of " + std::to_string(std::max(S, T)) + " bytes is larger than any image KELT opens");
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutNumber(out, static_cast<std::uint64_t>(S));
    PutNumber(out, static_cast<std::uint64_t>(T));
    PutNumber(out, metadata.size());
    out.insert(out.end(), metadata.begin(), metadata.end());

    const std::uint8_t* src = source.data();
    const std::uint8_t* tgt = target.data();
    const auto window = static_cast<std::int64_t>(kWindow);
    // Built on the first position that SourceRead does not cover: a patch
    // of a few changed values never pays for it.
    WindowIndex sourceIndex(0), targetIndex(target.size());
    bool sourceIndexed = false;
    std::int64_t targetIndexed = 0;  // target windows below this are in targetIndex
    // Adds windows only below end and fully inside the target, so every TargetCopy candidate
    // starts before at, in already written bytes, as ReadBps requires.
    auto indexTargetUpTo = [&](std::int64_t end) {
        for (end = std::min(end, T - window + 1); targetIndexed < end; targetIndexed += kStride)
            targetIndex.Add(tgt, targetIndexed);
    };

    BpsWriter writer(out, target);
    std::int64_t at = 0;
    // Bounds backward growth; it equals the writer's pending_ after each action.
    std::int64_t pending = 0;  // the first byte of the TargetRead being gathered
    while (at < T) {
        BpsAction best = BpsAction::TargetRead;
        std::int64_t bestLength = 0, bestFrom = 0, bestAt = at;
        // A SourceRead needs at least 4 matching bytes at the same offset.
        if (at < S) {
            const std::int64_t n = MatchLength(src + at, tgt + at, std::min(S, T) - at);
            if (n >= kShortestSourceRead) {
                best = BpsAction::SourceRead;
                bestLength = n;
                bestFrom = at;
            }
        }
        // Searched only when 8 bytes remain and the SourceRead does not already reach the end.
        if (T - at >= window && bestLength < T - at) {
            if (!sourceIndexed) {
                sourceIndex = WindowIndex(source.size());
                for (std::int64_t i = 0; i + window <= S; i += kStride) sourceIndex.Add(src, i);
                sourceIndexed = true;
            }
            indexTargetUpTo(at);
            // A candidate grows backwards over bytes still waiting for a
            // TargetRead.
            auto consider = [&](BpsAction action, const std::uint8_t* base, std::int64_t c, std::int64_t most) {
                const std::int64_t n = MatchLength(base + c, tgt + at, most);
                if (n < window) return;
                std::int64_t back = 0;
                while (at - back > pending && c - back > 0 && base[c - back - 1] == tgt[at - back - 1]) ++back;
                // Only a strictly longer total wins, so on a tie the SourceRead beats source
                // copies, which beat target copies.
                if (n + back > bestLength) {
                    best = action;
                    bestLength = n + back;
                    bestFrom = c - back;
                    bestAt = at - back;
                }
            };
            int tries = kChainDepth;
            for (std::int32_t c = sourceIndex.First(tgt + at); c >= 0 && tries-- > 0; c = sourceIndex.Next(c))
                consider(BpsAction::SourceCopy, src, c, std::min(S - c, T - at));
            tries = kChainDepth;
            for (std::int32_t c = targetIndex.First(tgt + at); c >= 0 && tries-- > 0; c = targetIndex.Next(c))
                consider(BpsAction::TargetCopy, tgt, c, T - at);
        }
        if (bestLength == 0) {
            ++at;  // stays in the pending TargetRead
            continue;
        }
        // The writer first flushes the bytes gathered since the last action as a TargetRead.
        writer.Action(best, bestAt, bestLength, bestFrom);
        at = bestAt + bestLength;
        pending = at;
    }
    // Any trailing unmatched bytes become the last TargetRead.
    writer.Flush(T);
    PutLe32(out, PatchCrc32(source));
    PutLe32(out, PatchCrc32(target));
    // Computed over every byte so far, including the two CRCs just written, which matches the
    // check in ReadBps.
    PutLe32(out, PatchCrc32(out));
    return out;
}

}  // namespace kelt
