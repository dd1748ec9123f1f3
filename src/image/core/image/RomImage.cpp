#include "core/image/RomImage.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>

#include "core/image/HexText.hpp"
#include "core/image/ImageLock.hpp"
#include "core/image/RestorePoint.hpp"

namespace kelt {
namespace {

constexpr std::int64_t kPage = 4096;
// Bytes between two queued writes that may be rewritten with what this very
// action read, so that scattered small writes become one write call.
constexpr std::int64_t kMaxBridge = 64;

std::string Describe(std::int64_t offset) {
    if (offset < 0) return {};
    return " at offset 0x" + HexDigits(offset);
}

}  // namespace

ImageError::ImageError(std::string file, std::int64_t offset, std::string what)
    : std::runtime_error("\"" + file + "\"" + Describe(offset) + ": " + what),
      file_(std::move(file)),
      offset_(offset),
      failure_(std::move(what)) {}

RomImage::RomImage(ImageFile& file) : file_(&file), fs_(file.Files()), shift_(file.Shift()) { Open(); }

RomImage::RomImage(std::string path) : own_(std::move(path)), file_(&own_), fs_(own_.Files()), shift_(own_.Shift()) {
    Open();
}

void RomImage::Open() {
    h_ = fs_.Open(Path(), FileSystem::Mode::ReadWrite);
    ++counts_.opens;
    if (h_ >= 0) {
        writable_ = true;
    } else if (h_ == -EACCES || h_ == -EROFS || h_ == -EPERM) {
        // A read-only image can still be looked at; writing is refused later.
        h_ = fs_.Open(Path(), FileSystem::Mode::ReadOnly);
        ++counts_.opens;
    }
    if (h_ < 0) Fail(-1, "cannot open the file: " + fs_.ErrorText(static_cast<int>(h_)));
    // Shared while the action reads: another process's write waits for it,
    // and it for that write. Before the file's size is taken, so that the
    // size is not one a writer is about to change.
    if (const int err = WaitForLock(fs_, h_, FileSystem::Lock::Shared); err != 0) {
        // A device or pipe named like an image may refuse any lock: say
        // what it is rather than how the lock failed.
        if (err != -EAGAIN && fs_.Stat(h_, opened_) == 0 && !opened_.regular) Fail(-1, "not a regular file");
        Fail(-1, err == -EAGAIN ? BusyText(Path())
                                : "cannot lock the file: " + fs_.ErrorText(err) + "; nothing was read or written");
    }
    if (const int err = fs_.Stat(h_, opened_); err != 0) Fail(-1, "cannot read the file's size: " + fs_.ErrorText(err));
    if (!opened_.regular) Fail(-1, "not a regular file");
    size_ = opened_.size;
    newSize_ = size_;
    // A file that gained or lost its copier header since it was chosen would
    // have every byte 512 places off.
    const int kind = CopierHeaderSizeFor(size_);
    if (file_->HeaderChosen() && kind >= 0 && kind != file_->HeaderSize())
        Fail(-1, "the file is now " + std::to_string(size_) + " bytes long: it " + (kind == 0 ? "lost" : "gained") +
                     " a copier header since it was chosen, so every offset would be wrong. Start KELT again "
                     "and choose it anew");
    file_->NoteSeen(opened_);
}

RomImage::~RomImage() { ReleaseHandle(); }  // an unfinished action writes nothing

void RomImage::ReleaseHandle() {
    history_.reset();
    if (h_ < 0) return;
    fs_.Close(h_);
    h_ = -1;
}

void RomImage::Fail(std::int64_t offset, const std::string& what) {
    ReleaseHandle();
    throw ImageError(Path(), offset, what);
}

std::int64_t RomImage::ToFile(std::int64_t offset, std::int64_t length, const char* verb) const {
    if (h_ < 0) throw ImageError(Path(), -1, "the file is already closed");
    const std::int64_t at = offset - shift_;
    // A write may reach the size the action gives the file; a read what the
    // file holds, and what a grown file will hold.
    const std::int64_t end = std::string_view(verb) == "write" ? newSize_ : std::max(size_, newSize_);
    if (at < 0 || length < 0 || at > end || length > end - at)
        throw ImageError(Path(), at < 0 ? -1 : at,
                         std::string("cannot ") + verb + " " + std::to_string(length) + " byte(s): " +
                             (at < 0 ? "the image has no copier header there"
                                     : "the file is only " + std::to_string(end) + " bytes long"));
    return at;
}

bool RomImage::AppendCached(std::int64_t from, std::int64_t to, std::vector<std::uint8_t>& out) const {
    for (const Extent& e : extents_) {
        if (from >= e.offset && to <= e.offset + static_cast<std::int64_t>(e.bytes.size())) {
            out.insert(out.end(), e.bytes.begin() + (from - e.offset), e.bytes.begin() + (to - e.offset));
            return true;
        }
    }
    return false;
}

const RomImage::Extent& RomImage::Fetch(std::int64_t offset, std::int64_t length) {
    for (const Extent& e : extents_)
        if (offset >= e.offset && offset + length <= e.offset + static_cast<std::int64_t>(e.bytes.size())) return e;
    const std::int64_t begin = offset / kPage * kPage;
    const std::int64_t end = std::min(size_, (offset + length + kPage - 1) / kPage * kPage);
    Extent e{begin, std::vector<std::uint8_t>(static_cast<std::size_t>(end - begin)), {}};
    ++counts_.reads;
    const int err = ReadFully(fs_, h_, e.bytes.data(), e.bytes.size(), begin);
    if (err == -ENODATA) Fail(begin, "read failed: the file is shorter than it was when opened");
    if (err < 0) Fail(begin, "read failed: " + fs_.ErrorText(err));
    // What this action has queued for these bytes already is what it reads.
    // A reading action never pays for the second copy.
    for (const PendingWrite& p : pending_) {
        const std::int64_t from = std::max(p.offset, begin);
        const std::int64_t to = std::min(p.offset + static_cast<std::int64_t>(p.bytes.size()), end);
        if (from >= to) continue;
        if (e.now.empty()) e.now = e.bytes;
        std::copy(p.bytes.begin() + (from - p.offset), p.bytes.begin() + (to - p.offset),
                  e.now.begin() + (from - begin));
    }
    extents_.push_back(std::move(e));
    return extents_.back();
}

std::vector<std::uint8_t> RomImage::ReadRecord(std::int64_t offset, std::int64_t length) {
    const std::int64_t at = ToFile(offset, length, "read");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    // Past the old end of a file this action grows, the bytes are those it
    // wrote there, or zeros: a redo of several steps reads what the redo of
    // a grow before them put there.
    const std::int64_t inFile = std::clamp<std::int64_t>(size_ - at, 0, length);
    if (inFile < length)
        for (const PendingWrite& p : pending_) {
            const std::int64_t from = std::max(p.offset, at + inFile);
            const std::int64_t to = std::min(p.offset + static_cast<std::int64_t>(p.bytes.size()), at + length);
            if (from < to)
                std::copy(p.bytes.begin() + (from - p.offset), p.bytes.begin() + (to - p.offset),
                          out.begin() + (from - at));
        }
    if (inFile == 0) return out;
    // The read's extent already holds this action's queued writes, so a read
    // after many writes costs its length, not the number of writes.
    const Extent& e = Fetch(at, inFile);
    const auto& held = e.now.empty() ? e.bytes : e.now;
    std::copy_n(held.begin() + (at - e.offset), inFile, out.begin());
    return out;
}

std::uint8_t RomImage::ReadByte(std::int64_t offset) { return ReadRecord(offset, 1)[0]; }

int RomImage::ReadWord(std::int64_t offset) {
    const auto b = ReadRecord(offset, 2);
    return b[0] | (b[1] << 8);
}

void RomImage::WriteRecord(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    // The whole record is checked before any byte of it is queued.
    const std::int64_t at = ToFile(offset, static_cast<std::int64_t>(bytes.size()), "write");
    if (!writable_) throw ImageError(Path(), at, "cannot write: the file is read-only");
    if (bytes.empty()) return;
    pending_.push_back({at, {bytes.begin(), bytes.end()}});
    const auto n = static_cast<std::int64_t>(bytes.size());
    for (Extent& e : extents_) {
        const std::int64_t from = std::max(at, e.offset);
        const std::int64_t to = std::min(at + n, e.offset + static_cast<std::int64_t>(e.bytes.size()));
        if (from >= to) continue;
        if (e.now.empty()) e.now = e.bytes;
        for (std::int64_t o = from; o < to; ++o)
            e.now[static_cast<std::size_t>(o - e.offset)] = bytes[static_cast<std::size_t>(o - at)];
    }
}

void RomImage::Resize(std::int64_t size) {
    if (h_ < 0) throw ImageError(Path(), -1, "the file is already closed");
    const std::int64_t bytes = size - shift_;
    if (!writable_) throw ImageError(Path(), -1, "cannot change the file's size: the file is read-only");
    if (bytes <= 0) throw ImageError(Path(), -1, "cannot give the file a size of " + std::to_string(bytes) + " bytes");
    // The next action would refuse a file of another kind than the one
    // chosen: every offset would be 512 places off.
    if (file_->HeaderChosen() && CopierHeaderSizeFor(bytes) != file_->HeaderSize())
        throw ImageError(Path(), -1,
                         "cannot give the file a size of " + std::to_string(bytes) +
                             " bytes: that is not an image of the kind it was chosen as; nothing was written");
    newSize_ = bytes;
}

void RomImage::WriteByte(std::int64_t offset, std::uint8_t value) {
    const std::uint8_t b[1] = {value};
    WriteRecord(offset, b);
}

void RomImage::WriteWord(std::int64_t offset, std::int64_t value) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
    WriteRecord(offset, b);
}

// The queued bytes as runs; small gaps are bridged with bytes this action
// has already read, so a record written field by field is one call.
std::vector<ByteSpan> RomImage::QueuedRuns() {
    // Writes in the order of their offsets, unless two of them overlap.
    std::vector<PendingWrite> written = std::move(pending_);
    pending_.clear();
    std::vector<PendingWrite> pieces;
    auto byOffset = [](const PendingWrite& a, const PendingWrite& b) { return a.offset < b.offset; };
    const bool inOrder = std::is_sorted(written.begin(), written.end(), byOffset);
    if (inOrder) {
        pieces = std::move(written);
    } else {
        std::vector<std::size_t> order(written.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return written[a].offset < written[b].offset; });
        for (const std::size_t i : order) pieces.push_back(written[i]);
    }
    bool overlap = false;
    for (std::size_t i = 1; i < pieces.size() && !overlap; ++i) {
        const PendingWrite& a = pieces[i - 1];
        overlap = pieces[i].offset < a.offset + static_cast<std::int64_t>(a.bytes.size());
    }
    if (overlap) {
        // Taken in the order they were written, so a later write of a byte
        // stays after an earlier one whatever their offsets.
        // A byte written more than once: its last write wins. Rare (a
        // field written twice), so the bytes are taken one by one.
        struct Byte {
            std::int64_t offset;
            std::uint8_t value;
        };
        std::vector<Byte> bytes;
        for (const PendingWrite& p : inOrder ? pieces : written)
            for (std::size_t i = 0; i < p.bytes.size(); ++i)
                bytes.push_back({p.offset + static_cast<std::int64_t>(i), p.bytes[i]});
        std::stable_sort(bytes.begin(), bytes.end(), [](const Byte& a, const Byte& b) { return a.offset < b.offset; });
        pieces.clear();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i + 1 < bytes.size() && bytes[i + 1].offset == bytes[i].offset) continue;  // written again later
            if (!pieces.empty() &&
                pieces.back().offset + static_cast<std::int64_t>(pieces.back().bytes.size()) == bytes[i].offset)
                pieces.back().bytes.push_back(bytes[i].value);
            else
                pieces.push_back({bytes[i].offset, {bytes[i].value}});
        }
    }
    std::vector<ByteSpan> runs;
    for (PendingWrite& p : pieces) {
        if (!runs.empty()) {
            ByteSpan& run = runs.back();
            const std::int64_t next = run.offset + static_cast<std::int64_t>(run.bytes.size());
            const bool joined =
                p.offset == next || (p.offset - next <= kMaxBridge && AppendCached(next, p.offset, run.bytes));
            if (joined) {
                run.bytes.insert(run.bytes.end(), p.bytes.begin(), p.bytes.end());
                continue;
            }
        }
        runs.push_back({p.offset, std::move(p.bytes)});
    }
    return runs;
}

// What the file holds now where the runs will go: read in this opening
// already for nearly every action, since each reads what it changes.
std::vector<ByteSpan> RomImage::OriginalsOf(const std::vector<ByteSpan>& runs) {
    std::vector<ByteSpan> originals;
    for (const ByteSpan& run : runs) {
        const auto n = static_cast<std::int64_t>(run.bytes.size());
        ByteSpan o{run.offset, {}};
        o.bytes.reserve(run.bytes.size());
        if (!AppendCached(run.offset, run.offset + n, o.bytes)) {
            const Extent& e = Fetch(run.offset, n);
            o.bytes.assign(e.bytes.begin() + (run.offset - e.offset), e.bytes.begin() + (run.offset - e.offset + n));
        }
        originals.push_back(std::move(o));
    }
    return originals;
}

int RomImage::WriteSpans(const std::vector<ByteSpan>& spans, std::int64_t& failedAt) {
    for (const ByteSpan& s : spans) {
        ++counts_.writes;
        if (const int err = WriteFully(fs_, h_, s.bytes.data(), s.bytes.size(), s.offset); err != 0) {
            failedAt = s.offset;
            return err;
        }
    }
    return 0;
}

// The file's old size first (cutting what a grown image gained, or giving
// a shrunk one its length back), then its old bytes, synced.
int RomImage::PutBack(const std::vector<ByteSpan>& originals, std::int64_t& failedAt) {
    if (newSize_ != size_) {
        ++counts_.writes;
        if (const int err = fs_.Truncate(h_, size_); err != 0) {
            failedAt = size_;
            return err;
        }
    }
    int err = WriteSpans(originals, failedAt);
    if (err == 0) {
        ++counts_.syncs;
        err = fs_.Sync(h_, true);
    }
    return err;
}

void RomImage::RollBack(const std::vector<ByteSpan>& originals, std::int64_t offset, const std::string& what) {
    std::int64_t at = -1;
    const int err = PutBack(originals, at);
    const std::string journal = NameOf(JournalPathOf(Path()));
    if (err != 0)
        Fail(offset, what + ". Putting the original bytes back failed too (" + fs_.ErrorText(err) +
                         "): the journal \"" + journal +
                         "\" keeps them, and KELT puts them back when the image is next chosen");
    // The step goes with its bytes; while it cannot, the journal stays to
    // take it out at the next start.
    if (history_) {
        if (const int dropped = history_->DropAppended(); dropped != 0)
            Fail(offset, what + ". The image is as it was, but the step could not be taken out of the history \"" +
                             NameOf(history_->Path()) + "\" (" + fs_.ErrorText(dropped) + "): the journal \"" +
                             journal + "\" stays, and KELT takes the step out when the image is next chosen");
    }
    // The journal now holds what the image holds; one left behind is harmless.
    if (const int gone = fs_.Remove(JournalPathOf(Path())); gone != 0 && gone != -ENOENT)
        Fail(offset, what + ". Nothing was changed: the image is as it was (its journal \"" + journal +
                         "\" could not be removed)");
    Fail(offset, what + ". Nothing was changed: the image is as it was");
}

// Before the first byte of a run reaches the image: the whole file as it is
// now goes to a restore point, finished and durable before the journal.
void RomImage::KeepRestorePoint() {
    if (!file_->KeepsRestorePoints() || file_->RestorePointDone()) return;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(size_));
    ++counts_.reads;
    if (const int err = ReadFully(fs_, h_, whole.data(), whole.size(), 0); err != 0)
        Fail(0, "cannot read the image for its restore point: " + fs_.ErrorText(err) + "; nothing was written");
    try {
        MakeRestorePoint(fs_, Path(), whole, std::time(nullptr), opened_.permissions);
    } catch (const ImageError&) {
        ReleaseHandle();
        throw;
    }
    file_->SetRestorePointDone();
}

int RomImage::StillTheFile() {
    FileInfo named;
    const int err = fs_.StatPath(Path(), named, true);
    if (err == -ENOENT) return 1;
    if (err != 0) return err;
    return named.device == opened_.device && named.inode == opened_.inode ? 0 : 1;
}

void RomImage::CheckStillTheFile(const std::string& outcome) {
    const int still = StillTheFile();
    if (still < 0) Fail(-1, "cannot look at the file's name: " + fs_.ErrorText(still) + "; " + outcome);
    if (still > 0)
        Fail(-1, "another program replaced or removed the file during the action; " + outcome +
                     ". Look at the values again and do the action anew");
}

void RomImage::RecordMoves(std::vector<HistoryMove> moves, const HistoryEnd& seen) {
    moves_ = std::move(moves);
    movesSeen_ = seen;
}

std::vector<std::uint8_t> RomImage::PlanHistory(const std::vector<ByteSpan>& runs,
                                                const std::vector<ByteSpan>& originals,
                                                const std::vector<ByteSpan>& gained,
                                                const std::vector<std::uint8_t>& cut) {
    if (!file_->KeepsHistory()) return {};
    try {
        history_ = std::make_unique<HistoryWriter>(fs_, Path(), opened_.permissions);
    } catch (const ImageError&) {
        ReleaseHandle();
        throw;
    }
    const HistoryEnd end = history_->End();
    std::vector<std::uint8_t> out;
    if (!moves_.empty()) {
        const HistoryEnd& found = history_->Found();
        if (found.size != movesSeen_.size || found.records != movesSeen_.records || found.highest != movesSeen_.highest)
            // Another action recorded meanwhile, or a damaged record in the
            // middle hides the later ones from a reader: either way the
            // moves would not be of the history that was read.
            Fail(-1, "the history \"" + NameOf(history_->Path()) +
                         "\" changed during the action (another action recorded a step), or holds a damaged record; "
                         "nothing was written. Look at the history again");
        std::int64_t serial = end.records;
        for (const HistoryMove& m : moves_) {
            const auto r = EncodeMoveRecord(m, end.highest, ++serial);
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }
    Step step;
    step.number = end.highest + 1;
    step.time = static_cast<std::int64_t>(std::time(nullptr));
    // Only the bytes that change: a byte bridged over with what it held is
    // no part of the step, and another program may change it freely.
    std::int64_t changed = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& after = runs[i].bytes;
        const auto& before = originals[i].bytes;
        for (std::size_t k = 0; k < after.size();) {
            if (after[k] == before[k]) {
                ++k;
                continue;
            }
            std::size_t e = k;
            while (e < after.size() && after[e] != before[e]) ++e;
            const auto from = static_cast<std::ptrdiff_t>(k), to = static_cast<std::ptrdiff_t>(e);
            step.spans.push_back({runs[i].offset + static_cast<std::int64_t>(k) + shift_,
                                  {before.begin() + from, before.begin() + to},
                                  {after.begin() + from, after.begin() + to}});
            changed += to - from;
            k = e;
        }
    }
    if (newSize_ != size_) {
        step.sizeBefore = size_ + shift_;
        step.sizeAfter = newSize_ + shift_;
        if (newSize_ > size_) {
            // What the file holds past its old end when the action is done:
            // zeros where nothing was written.
            step.tail.assign(static_cast<std::size_t>(newSize_ - size_), 0);
            for (const ByteSpan& g : gained)
                std::copy(g.bytes.begin(), g.bytes.end(), step.tail.begin() + (g.offset - size_));
        } else {
            step.tail = cut;
        }
    }
    step.name = stepName_;
    if (step.name.empty() && !step.spans.empty())
        step.name = std::to_string(changed) + (changed == 1 ? " byte" : " bytes") + " at 0x" +
                    HexDigits(step.spans.front().offset);
    else if (step.name.empty())
        step.name = "File size " + std::to_string(size_) + " -> " + std::to_string(newSize_) + " bytes";
    out = EncodeStepRecord(step, step.number, end.records + 1);
    planned_ = std::move(step);
    return out;
}

// An undo and redo whose bytes come out as they were (a step and the step
// that took it back): only the position moves.
void RomImage::CloseMovesOnly() {
    if (const int err = WaitForLock(fs_, h_, FileSystem::Lock::Exclusive); err != 0)
        Fail(-1, (err == -EAGAIN ? BusyText(Path()) : "cannot lock the file: " + fs_.ErrorText(err)) +
                     "; nothing was written");
    CheckStillTheFile("nothing was written");
    const std::vector<std::uint8_t> records = PlanHistory({}, {});
    if (history_) {
        if (const int err = history_->Append(records); err != 0) {
            const std::string path = NameOf(history_->Path());
            history_->DropAppended();
            Fail(-1, "recording the step in the history \"" + path + "\" failed: " + fs_.ErrorText(err) +
                         "; nothing was written");
        }
    }
    ReleaseHandle();
    ++counts_.closes;
}

std::uint64_t OutsideChangesNow(ImageFile& file) {
    RomImage look(file);
    look.Close();
    return file.OutsideChanges();
}

// Splits the queued runs at the ends that matter when the action gives the
// file another size: nothing at or past a shrunk image's new end (it would
// be cut again), and the bytes at or past a grown image's old end apart,
// since no journal needs their old values (rolling back cuts them off).
void RomImage::SplitAtEnds(std::vector<ByteSpan>& runs, std::vector<ByteSpan>& gained) const {
    if (newSize_ == size_) return;
    std::vector<ByteSpan> below;
    for (ByteSpan& run : runs) {
        const auto n = static_cast<std::int64_t>(run.bytes.size());
        const std::int64_t end = std::min(run.offset + n, newSize_);
        const std::int64_t split = std::clamp(size_, run.offset, std::max(run.offset, end));
        if (split > run.offset)
            below.push_back({run.offset, {run.bytes.begin(), run.bytes.begin() + (split - run.offset)}});
        if (end > split)
            gained.push_back(
                {split, {run.bytes.begin() + (split - run.offset), run.bytes.begin() + (end - run.offset)}});
    }
    runs = std::move(below);
}

void RomImage::Close() {
    if (h_ < 0) return;
    std::vector<ByteSpan> runs = QueuedRuns();
    std::vector<ByteSpan> gained;
    SplitAtEnds(runs, gained);
    const bool resized = newSize_ != size_;
    if (runs.empty() && gained.empty() && !resized) {
        // A reading action: nothing to make durable, and nothing a failed
        // close could lose. The stamp was taken when the file was opened.
        ReleaseHandle();
        ++counts_.closes;
        return;
    }
    // Another program may have cut the file short since it was opened: a
    // write past its end would grow it, so nothing is written at all. An
    // action that sizes the file anew does so from the size it read.
    FileInfo now;
    if (const int err = fs_.Stat(h_, now); err != 0) Fail(-1, "cannot read the file's size: " + fs_.ErrorText(err));
    const auto sizeChanged = [&] {
        Fail(now.size, "another program changed the file's size to " + std::to_string(now.size) +
                           " bytes during the action; nothing was written. Do the action anew");
    };
    if (resized && now.size != size_) sizeChanged();
    const std::int64_t end =
        runs.empty() ? 0 : runs.back().offset + static_cast<std::int64_t>(runs.back().bytes.size());
    if (now.size < end)
        Fail(now.size, "the file was cut short to " + std::to_string(now.size) +
                           " bytes by another program during the action; nothing was written");
    std::vector<ByteSpan> originals = OriginalsOf(runs);
    // Bytes that already hold what is written need no write: an action that
    // changes nothing (a click that writes back what it showed) leaves the
    // file, its times and the disk alone.
    std::vector<ByteSpan> changing, changingOriginals;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].bytes == originals[i].bytes) continue;
        changing.push_back(runs[i]);
        changingOriginals.push_back(std::move(originals[i]));
    }
    if (changing.empty() && !resized) {
        if (!moves_.empty()) return CloseMovesOnly();
        ReleaseHandle();
        ++counts_.closes;
        return;
    }
    // Alone from here to the end: no other KELT reads or writes meanwhile.
    if (const int err = WaitForLock(fs_, h_, FileSystem::Lock::Exclusive); err != 0)
        Fail(-1, (err == -EAGAIN ? BusyText(Path()) : "cannot lock the file: " + fs_.ErrorText(err)) +
                     "; nothing was written");
    CheckStillTheFile("nothing was written");
    if (resized) {
        if (const int err = fs_.Stat(h_, now); err != 0)
            Fail(-1, "cannot read the file's size: " + fs_.ErrorText(err) + "; nothing was written");
        if (now.size != size_) sizeChanged();
    }
    // What another program wrote since this action read the bytes it
    // changes would be lost under this write: the bytes are read again.
    for (const ByteSpan& o : changingOriginals) {
        std::vector<std::uint8_t> now(o.bytes.size());
        ++counts_.reads;
        if (const int err = ReadFully(fs_, h_, now.data(), now.size(), o.offset); err != 0)
            Fail(o.offset, "read failed: " + fs_.ErrorText(err) + "; nothing was written");
        if (now != o.bytes)
            Fail(o.offset,
                 "another program changed the image during the action; nothing was written. Look at the values "
                 "again and do the action anew");
    }
    // The bytes a shrinking action cuts, as they are under the lock: the
    // journal and the step keep them.
    std::vector<std::uint8_t> cut;
    if (newSize_ < size_) {
        cut.resize(static_cast<std::size_t>(size_ - newSize_));
        ++counts_.reads;
        if (const int err = ReadFully(fs_, h_, cut.data(), cut.size(), newSize_); err != 0)
            Fail(newSize_, "read failed: " + fs_.ErrorText(err) + "; nothing was written");
    }
    KeepRestorePoint();
    const std::vector<std::uint8_t> records = PlanHistory(changing, changingOriginals, gained, cut);

    Journal journal{opened_.device, opened_.inode, now.size, {}, {}, -1, {}};
    for (std::size_t i = 0; i < changing.size(); ++i)
        journal.spans.push_back({changing[i].offset, changingOriginals[i].bytes, changing[i].bytes});
    if (resized) {
        journal.resizedTo = newSize_;
        journal.cut = cut;
    }
    // The journal names the history's new records, so that rolling it back
    // at the next start takes them out too.
    if (history_)
        journal.history = {history_->End().size, static_cast<std::uint32_t>(records.size()), HistoryCrc(records)};
    try {
        WriteJournal(fs_, Path(), journal);
    } catch (const ImageError&) {
        ReleaseHandle();
        throw;
    }
    // What puts the file back: its old size, then its old bytes, those a
    // shrinking action cut among them.
    std::vector<ByteSpan> putBack = std::move(changingOriginals);
    if (!cut.empty()) putBack.push_back({newSize_, std::move(cut)});
    std::int64_t failedAt = -1;
    if (newSize_ > size_) {
        ++counts_.writes;
        if (const int err = fs_.Truncate(h_, newSize_); err != 0)
            RollBack(putBack, size_, "giving the file its new size failed: " + fs_.ErrorText(err));
    }
    if (const int err = WriteSpans(changing, failedAt); err != 0)
        RollBack(putBack, failedAt, "write failed: " + fs_.ErrorText(err));
    if (const int err = WriteSpans(gained, failedAt); err != 0)
        RollBack(putBack, failedAt, "write failed: " + fs_.ErrorText(err));
    if (newSize_ < size_) {
        ++counts_.writes;
        if (const int err = fs_.Truncate(h_, newSize_); err != 0)
            RollBack(putBack, newSize_, "giving the file its new size failed: " + fs_.ErrorText(err));
    }
    ++counts_.syncs;
    if (const int err = fs_.Sync(h_, true); err != 0)
        RollBack(putBack, -1, "writing the changes to the disk failed: " + fs_.ErrorText(err));
    const int still = StillTheFile();
    if (still < 0) RollBack(putBack, -1, "cannot look at the file's name: " + fs_.ErrorText(still));
    if (still > 0) {
        // The bytes went to a file that no name leads to any more; its
        // journal belongs to nothing the user can open.
        if (fs_.Remove(JournalPathOf(Path())) == 0) fs_.SyncFolder(FolderOf(Path()));
        Fail(-1,
             "another program replaced the file during the action, so the values went to a file that is no "
             "longer there; the image now at that name does not hold them. Do the action again");
    }
    // After the image's sync and before the journal goes: a crash between
    // them rolls back both.
    if (history_) {
        if (const int err = history_->Append(records); err != 0)
            RollBack(
                putBack, -1,
                "recording the step in the history \"" + NameOf(history_->Path()) + "\" failed: " + fs_.ErrorText(err));
    }
    if (const int err = fs_.Remove(JournalPathOf(Path())); err != 0)
        RollBack(putBack, -1, "removing the journal failed: " + fs_.ErrorText(err));
    // Without this, a power cut could bring the journal back and undo a
    // finished action at the next start.
    if (const int err = fs_.SyncFolder(FolderOf(Path())); err != 0) {
        // The journal is gone: the originals go back without it, and a
        // journal a power cut brings back finds them there, harmless.
        const std::string what = "making the journal's removal durable failed: " + fs_.ErrorText(err);
        std::int64_t at = -1;
        const int back = PutBack(putBack, at);
        if (back == 0 && history_) {
            if (const int dropped = history_->DropAppended(); dropped != 0)
                Fail(-1, what + ". The image is as it was, but its step could not be taken out of the history (" +
                             fs_.ErrorText(dropped) + "): undo it, or leave it; an undo finds the bytes changed");
        }
        if (back != 0)
            Fail(at, what + ". Putting the original bytes back failed too (" + fs_.ErrorText(back) +
                         "): the image may hold some of the action's new values; do the action again, or put its "
                         "restore point back");
        Fail(-1, what + ". Nothing was changed: the image is as it was");
    }

    // The action is done and on the disk. What the file looks like now is
    // the program's own doing, not another program's.
    if (fs_.Stat(h_, now) == 0) file_->SetStamp(now);
    if (history_) recorded_ = std::move(planned_);
    // After the sync a failed close loses nothing, so it is not a failure.
    ReleaseHandle();
    ++counts_.closes;
}

}  // namespace kelt
