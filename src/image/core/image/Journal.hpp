#pragma once
// The rollback journal of one writing action: the original bytes of every
// span the action is about to write, kept beside the image as
// "<image file name>-journal" while the image is being changed.
//
// Order of a write: journal written and synced, its folder synced, image
// written and synced, journal removed. So a journal whose checksum holds was
// complete before the image was touched, and writing it back gives the image
// as it was before the action; a journal whose checksum fails was torn
// before the image was touched, and the image is already as it was.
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

struct Journal {
    std::int64_t imageSize = 0;
    std::vector<ByteSpan> spans;
};

std::string JournalPathOf(const std::string& imagePath);

// Magic word, image size, spans (offset, length, bytes), CRC-32 of all of it.
std::vector<std::uint8_t> EncodeJournal(const Journal& journal);
// Nothing when the bytes are not a whole journal with a holding checksum.
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);

// Creates the journal (it must not exist yet), syncs it and its folder.
// On failure removes what it made and throws ImageError naming the journal.
void WriteJournal(FileSystem& fs, const std::string& imagePath, const Journal& journal);

struct Recovery {
    enum class Outcome {
        NoJournal,
        RolledBack,   // a hot journal was written back and removed
        TornRemoved,  // a torn journal was removed; the image was not touched
        // The journal does not fit the image (another size, a span past the
        // end, or no regular file): both files are left alone.
        SizeMismatch,
    };
    Outcome outcome = Outcome::NoJournal;
    std::int64_t bytesRestored = 0;
    std::int64_t journalImageSize = 0, imageSize = 0;
};

// Looks for a journal beside the image and deals with it as above. Throws
// ImageError when the journal or the image cannot be read or written; the
// journal then stays for the next try.
Recovery RecoverJournal(FileSystem& fs, const std::string& imagePath);

}  // namespace kelt
