#pragma once
// The rollback journal of one writing action, kept beside the image as
// "<image file name>-journal" while the image is being changed: the image's
// identity and size, and for every span the action writes, the bytes before
// and after it.
//
// Order of a write, all under the image's exclusive lock: journal written and
// synced, its folder synced, image written and synced, journal removed, its
// folder synced. So a journal whose checksum holds was complete before the
// image was touched, and writing its before bytes back gives the image as it
// was before the action; a journal of KELT's whose checksum fails was torn
// before the image was touched, and the image is already as it was.
//
// A journal is applied only when it proves it belongs (RecoverJournal): the
// lock is free, the file is a regular file of the user's that no one else
// may write, and its identity, size and every span's bytes fit the image as
// it is. Anything else is left alone and said why.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image/FileSystem.hpp"

namespace kelt {

struct ByteSpan {
    std::int64_t offset = 0;  // in the file
    std::vector<std::uint8_t> bytes;
};

// One span of an action: where, what the image held, what the action wrote.
struct JournalSpan {
    std::int64_t offset = 0;
    std::vector<std::uint8_t> before, after;  // of one length
};

// The records an action appends to the image's history (History.hpp):
// where they start in the history file, their length and their CRC-32, so
// that rolling the action back takes exactly them out again.
struct JournalHistory {
    std::int64_t at = -1;  // -1: the action records nothing
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
};

struct Journal {
    std::uint64_t device = 0, inode = 0;  // the image's identity (FileInfo)
    std::int64_t imageSize = 0;
    std::vector<JournalSpan> spans;
    JournalHistory history;
    // An action that gives the image another size: the size it leaves
    // (-1 when it keeps imageSize), and when it shrinks the image the bytes
    // it cuts, those from resizedTo to imageSize. The bytes a grown image
    // gains need no copy: rolling back cuts them off. Spans lie below the
    // smaller size.
    std::int64_t resizedTo = -1;
    std::vector<std::uint8_t> cut;
    bool Resizes() const { return resizedTo >= 0 && resizedTo != imageSize; }
};

std::string JournalPathOf(const std::string& imagePath);

// Magic word, identity, image size, spans (offset, length, before, after),
// CRC-32 of all of it. A journal of an action that records a step carries
// the step's place in the history as well, after the image size (a magic
// word of its own, so that a journal without it reads as before).
std::vector<std::uint8_t> EncodeJournal(const Journal& journal);
// Nothing when the bytes are not a whole journal with a holding checksum.
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);
// Whether bytes open with KELT's journal magic (or, cut shorter than it, with
// its beginning).
bool StartsLikeJournal(std::span<const std::uint8_t> bytes);

// Creates the journal (it must not exist yet), syncs it and its folder.
// On failure removes what it made and throws ImageError naming the journal.
void WriteJournal(FileSystem& fs, const std::string& imagePath, const Journal& journal);

struct Recovery {
    enum class Outcome {
        NoJournal,
        RolledBack,   // a hot journal was written back and removed
        TornRemoved,  // a torn journal of KELT's was removed; the image was not touched
        NotApplied,   // a journal that does not prove it belongs: both files left alone (reason)
        NotAJournal,  // a file at the journal's name that is not KELT's: left alone, never read
    };
    Outcome outcome = Outcome::NoJournal;
    std::int64_t bytesRestored = 0;
    // NotApplied: which check failed and what the user can do.
    std::string reason;
    // While a journal or file stays beside the image, no action may write.
    bool Blocks() const { return outcome == Outcome::NotApplied || outcome == Outcome::NotAJournal; }
};

// Looks for a journal beside the image and deals with it as above, holding
// the image's exclusive lock meanwhile (waiting as RomImage does); rolling a
// journal back also takes its action's records out of the history, when the
// history's tail is those records (or the torn start of them). Throws
// ImageError when the journal, the image or the history cannot be read or
// written, or the image stays locked; the journal then stays for the next
// try.
Recovery RecoverJournal(FileSystem& fs, const std::string& imagePath);

}  // namespace kelt
