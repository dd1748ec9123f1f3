/*
 * Reads, applies and writes IPS patches. ReadIps walks the records once and checks each header and
 * body against the patch's length and the largest target. It keeps the whole patch, so a plain
 * record points at its bytes through dataAt instead of copying them, and ApplyIps later reads them
 * from there. MakeIps finds the differing stretches of source and target and hands each to
 * IpsWriter. IpsWriter's Span splits a stretch into plain and RLE records; Finish must come last,
 * adding EOF and any truncation size and handing over the buffer.
 */
#include "core/patch/Ips.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelt {
namespace {

constexpr std::uint8_t kMagic[5] = {'P', 'A', 'T', 'C', 'H'};
constexpr std::uint8_t kEof[3] = {'E', 'O', 'F'};
// The largest count a 2-byte size field holds, so longer stretches are split into several records.
constexpr std::int64_t kLargestRecord = 0xFFFF;
// A run shorter than this costs no less as an RLE record (8 bytes) than as
// plain bytes once the record it splits needs a header of its own again.
constexpr std::int64_t kShortestRun = 14;
// Unchanged bytes between two changes that are cheaper to repeat than a new
// record's 5-byte header.
constexpr std::int64_t kLargestBridge = 4;

// Reads n bytes starting at at as one big-endian number; callers first check that the span holds
// them. E.g. bytes 01 02 03 with n = 3 give 0x010203.
std::int64_t Be(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::int64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Appends the low n bytes of v, most significant first; higher bits are dropped, so callers keep v
// within n bytes.
void PutBe(std::vector<std::uint8_t>& out, std::int64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string TooLarge(std::int64_t end) {
    return "it writes up to byte " + std::to_string(end) + ", past the largest image KELT opens (" +
           std::to_string(kLargestPatchTarget) + " bytes)";
}

}  // namespace

// Records are not sorted, so every record's end is checked. E.g. a 100-byte source with records
// ending at 80 and 120 gives 120; with truncateTo 50 it gives 50, whatever the records are.
std::int64_t IpsPatch::TargetSize(std::int64_t sourceSize) const {
    if (truncateTo) return *truncateTo;
    std::int64_t size = sourceSize;
    for (const IpsRecord& r : records) size = std::max(size, r.offset + r.length);
    return size;
}

int IpsPatch::RunCount() const {
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const IpsRecord& r) { return r.run; }));
}

IpsPatch ReadIps(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 5 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        throw PatchError(0, "not an IPS patch: it does not start with \"PATCH\"");
    IpsPatch patch;
    const std::size_t size = bytes.size();
    std::size_t at = 5;
    // Each pass first tests for the EOF marker, so a record whose offset bytes spell EOF would be
    // read as the end; the writer below never starts a record at that offset.
    for (;;) {
        // size - at cannot underflow: at only moves past bytes already checked to exist.
        if (size - at < 3) throw PatchError(static_cast<std::int64_t>(at), "the patch is cut short: no \"EOF\" marker");
        if (std::equal(std::begin(kEof), std::end(kEof), bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
            const std::size_t rest = size - at - 3;
            // Only nothing or exactly three bytes may follow EOF; three bytes are the big-endian
            // size to cut the result to.
            if (rest == 3) {
                patch.truncateTo = Be(bytes, at + 3, 3);
                if (*patch.truncateTo > kLargestPatchTarget)
                    throw PatchError(static_cast<std::int64_t>(at + 3), "its truncation size " +
                                                                            std::to_string(*patch.truncateTo) +
                                                                            " is larger than any image KELT opens");
            } else if (rest != 0) {
                throw PatchError(static_cast<std::int64_t>(at + 3),
                                 std::to_string(rest) +
                                     " byte(s) after \"EOF\" that are not a 3-byte truncation size: the patch is "
                                     "damaged");
            }
            break;
        }
        const std::size_t recordAt = at;
        if (size - at < 5)
            throw PatchError(static_cast<std::int64_t>(recordAt), "the patch is cut short inside a record's header");
        IpsRecord r;
        r.offset = Be(bytes, at, 3);
        r.length = Be(bytes, at + 3, 2);
        at += 5;
        // A size of 0 marks an RLE record: a 2-byte count and the byte to repeat follow the
        // header.
        if (r.length == 0) {
            if (size - at < 3)
                throw PatchError(static_cast<std::int64_t>(recordAt), "the patch is cut short inside an RLE record");
            r.run = true;
            r.length = Be(bytes, at, 2);
            r.value = bytes[at + 2];
            at += 3;
            if (r.length == 0) throw PatchError(static_cast<std::int64_t>(recordAt), "an RLE record of no bytes");
        } else {
            if (static_cast<std::int64_t>(size - at) < r.length)
                throw PatchError(static_cast<std::int64_t>(recordAt),
                                 "a record of " + std::to_string(r.length) + " bytes runs past the end of the patch");
            // E.g. a header 00 01 00 00 02 right after PATCH gives offset 0x100 and length 2, with
            // the record's bytes at dataAt 10.
            r.dataAt = static_cast<std::int64_t>(at);
            at += static_cast<std::size_t>(r.length);
        }
        // Checked record by record, so the error names the offending record's own place in the
        // patch.
        if (r.offset + r.length > kLargestPatchTarget)
            throw PatchError(static_cast<std::int64_t>(recordAt), "a record " + TooLarge(r.offset + r.length));
        patch.records.push_back(r);
    }
    if (patch.truncateTo) {
        // Bytes written only to be cut away mean the patch is not what it says.
        std::size_t recordAt = 5;
        for (const IpsRecord& r : patch.records) {
            if (r.offset + r.length > *patch.truncateTo)
                throw PatchError(static_cast<std::int64_t>(recordAt), "a record writes past the end of the target (" +
                                                                          std::to_string(*patch.truncateTo) +
                                                                          " bytes, the patch's truncation size)");
            recordAt += 5 + (r.run ? 3 : static_cast<std::size_t>(r.length));
        }
    }
    // Kept whole because the plain records' dataAt indexes into it.
    patch.bytes.assign(bytes.begin(), bytes.end());
    return patch;
}

std::vector<std::uint8_t> ApplyIps(const IpsPatch& patch, std::span<const std::uint8_t> source) {
    const std::int64_t size = patch.TargetSize(static_cast<std::int64_t>(source.size()));
    if (size > kLargestPatchTarget) throw PatchError(-1, "the result " + TooLarge(size));
    // Bytes that no source byte or record reaches stay zero.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size), 0);
    // Copies only up to the result's size, which is how a truncation size cuts the source.
    std::copy_n(source.begin(), std::min<std::size_t>(source.size(), out.size()), out.begin());
    // Records apply in patch order, so where two overlap the later one wins. For a patch from
    // ReadIps, every record lies inside out: without a truncation size the size already reaches
    // each record's end, and with one ReadIps refused any record past it.
    for (const IpsRecord& r : patch.records) {
        const auto to = out.begin() + static_cast<std::ptrdiff_t>(r.offset);
        if (r.run)
            std::fill_n(to, r.length, r.value);
        else
            std::copy_n(patch.bytes.begin() + static_cast<std::ptrdiff_t>(r.dataAt), r.length, to);
    }
    return out;
}

namespace {

// Builds the patch in out_, which starts with the magic. Span may be called any number of times,
// then Finish once.
class IpsWriter {
public:
    explicit IpsWriter(std::span<const std::uint8_t> target) : target_(target) {
        out_.assign(std::begin(kMagic), std::end(kMagic));
    }

    // The target's bytes [from, to) as records.
    void Span(std::int64_t from, std::int64_t to) {
        std::int64_t plain = from;  // start of bytes not yet written
        std::int64_t at = from;
        // Each pass measures the run of bytes equal to target_[at]. A run of kShortestRun or more
        // goes out as an RLE record, with the bytes before it as plain records. E.g. from 0, five
        // 0x41, twenty 0x00 and three 0x42 give a plain record [0,5), a run [5,25) and a plain
        // record [25,28).
        while (at < to) {
            std::int64_t end = at + 1;
            while (end < to && target_[static_cast<std::size_t>(end)] == target_[static_cast<std::size_t>(at)]) ++end;
            if (end - at >= kShortestRun) {
                Plain(plain, at);
                Run(at, end);
                plain = end;
            }
            at = end;
        }
        // Whatever follows the last run; when that is nothing, Plain writes no record.
        Plain(plain, to);
    }

    std::vector<std::uint8_t> Finish(std::optional<std::int64_t> truncateTo) {
        out_.insert(out_.end(), std::begin(kEof), std::end(kEof));
        // The truncation size follows EOF directly, where ReadIps looks for it.
        if (truncateTo) PutBe(out_, *truncateTo, 3);
        // out_ is left moved-from, so the writer is not used after this.
        return std::move(out_);
    }

private:
    void Plain(std::int64_t from, std::int64_t to) {
        while (from < to) {
            // An offset of "EOF" would end the patch: start one byte earlier,
            // writing that byte as the target has it, as patchers do.
            const std::int64_t start = from == kIpsEofOffset ? from - 1 : from;
            // Records hold at most 0xFFFF bytes, so long stretches become several records. The
            // step back can move start before the range Span was given; that byte is copied from
            // target_, so the result has the target's value there.
            const std::int64_t end = std::min(to, start + kLargestRecord);
            PutBe(out_, start, 3);
            PutBe(out_, end - start, 2);
            out_.insert(out_.end(), target_.begin() + static_cast<std::ptrdiff_t>(start),
                        target_.begin() + static_cast<std::ptrdiff_t>(end));
            from = end;
        }
    }

    void Run(std::int64_t from, std::int64_t to) {
        const std::uint8_t value = target_[static_cast<std::size_t>(from)];
        while (from < to) {
            // A run may not begin at the EOF offset either: that one byte goes out through Plain,
            // which starts its record a byte earlier, and the run resumes after it.
            if (from == kIpsEofOffset) {
                Plain(from, std::min(to, from + 1));
                ++from;
                continue;
            }
            const std::int64_t end = std::min(to, from + kLargestRecord);
            PutBe(out_, from, 3);
            // A zero size marks the record as RLE; the count and the value follow.
            PutBe(out_, 0, 2);
            PutBe(out_, end - from, 2);
            out_.push_back(value);
            from = end;
        }
    }

    std::span<const std::uint8_t> target_;
    std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> MakeIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target) {
    const auto targetSize = static_cast<std::int64_t>(target.size());
    const auto sourceSize = static_cast<std::int64_t>(source.size());
    // IPS offsets are 3 bytes, so a target of more than 16 MiB cannot be reached.
    if (targetSize > kIpsLimit)
        throw PatchError(-1, "IPS cannot express an image of " + std::to_string(targetSize) +
                                 " bytes: its offsets end at 16 MiB. Make a BPS patch instead");
    // Every byte past the source's end counts as differing, zero or not, so a grown target is
    // written out in full.
    auto differs = [&](std::int64_t i) {
        // A grown target must reach its last byte, even a zero one.
        return i >= sourceSize || source[static_cast<std::size_t>(i)] != target[static_cast<std::size_t>(i)] ||
               (targetSize > sourceSize && i == targetSize - 1);
    };
    IpsWriter writer(target);
    const std::int64_t common = std::min(sourceSize, targetSize);
    constexpr std::int64_t kBlock = 256;
    std::int64_t i = 0;
    while (i < targetSize) {
        // Most of a hack is the game as it was: skip equal blocks whole.
        while (i + kBlock <= common && std::memcmp(source.data() + i, target.data() + i, kBlock) == 0) i += kBlock;
        if (i >= targetSize) break;
        if (!differs(i)) {
            ++i;
            continue;
        }
        const std::int64_t from = i;
        std::int64_t end = i + 1;  // one past the last differing byte so far
        // Extends the stretch over up to kLargestBridge equal bytes when a differing byte follows
        // them, since repeating them costs less than a new header. E.g. a change at 10, equal
        // bytes 11 to 14 and a change at 15 give one span [10,16); with equal bytes 11 to 15, the
        // span stops at 11.
        for (std::int64_t j = end; j < targetSize && j - end <= kLargestBridge; ++j)
            if (differs(j)) end = j + 1;
        writer.Span(from, end);
        i = end;
    }
    std::optional<std::int64_t> truncateTo;
    // Without a truncation size ApplyIps never makes the result shorter than the source, so only a
    // shorter target needs one.
    if (targetSize < sourceSize) truncateTo = targetSize;
    return writer.Finish(truncateTo);
}

}  // namespace kelt
