#pragma once
// The history file itself (History.hpp), for the image layer and its tests.
//
// "KELTHST1", then records. A record is its body's length (4 bytes), the
// body, the CRC-32 of length and body, the length again and the mark "KHR1":
// a reader from the start walks record by record, and a writer checks the
// last record from the end of the file alone, so an append never reads the
// whole history. A body is a kind (a step, or an undo or redo of the step
// numbered), the step's number, the highest number given so far, the
// record's count in the file, and for a step its time, name and spans.
// All numbers little-endian.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/History.hpp"
#include "core/image/Journal.hpp"

namespace kelt {

struct HistoryMove {
    bool redo = false;  // an undo when false
    std::int64_t number = 0;
};

std::vector<std::uint8_t> HistoryFileHead();
// `highest`: the highest step number given so far, this one's included;
// `serial`: the record's count in the file, 1 for the first.
std::vector<std::uint8_t> EncodeStepRecord(const Step& step, std::int64_t highest, std::int64_t serial);
std::vector<std::uint8_t> EncodeMoveRecord(const HistoryMove& move, std::int64_t highest, std::int64_t serial);
std::uint32_t HistoryCrc(std::span<const std::uint8_t> bytes);

// Where the whole records end, and what the last of them says.
struct HistoryEnd {
    std::int64_t size = 0;
    std::int64_t highest = 0;
    std::int64_t records = 0;
};

// The history as a whole file's bytes hold it: every step, past the ones
// kept too, and where the whole records end. `valid` is false when the
// bytes do not open as a history at all.
struct HistoryScan {
    bool valid = true;
    History history;
    HistoryEnd end;
};
HistoryScan ScanHistory(std::span<const std::uint8_t> bytes);
// The newest kHistoryStepsKept steps of a history, as a fresh file's bytes.
std::vector<std::uint8_t> EncodeHistory(const History& history, std::int64_t highest);

// The history file of one writing action, from the moment it is known to
// change bytes to its end; the image's exclusive lock is held meanwhile.
class HistoryWriter {
public:
    // Opens the history, or creates it (and its folder) with no more
    // permission than the image has; drops a torn tail; rewrites the file
    // to the newest kHistoryStepsKept steps once it holds a quarter more
    // records than that. Throws ImageError naming the history.
    HistoryWriter(FileSystem& fs, const std::string& imagePath, unsigned imagePermissions);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    const std::string& Path() const { return path_; }
    const HistoryEnd& End() const { return end_; }
    // The end as it was found, before any trim: what a reader of the file
    // before this action saw, if no other action came between.
    const HistoryEnd& Found() const { return found_; }
    // The steps the file holds now (read in whole, once, when asked).
    History Read();
    // Writes bytes at End().size and makes them durable (data only): 0, or
    // a negative error.
    int Append(std::span<const std::uint8_t> bytes);
    // Takes out what Append added: 0, or a negative error.
    int DropAppended();

private:
    void Open(unsigned imagePermissions);
    void FindEnd();
    void Trim();
    [[noreturn]] void Fail(const std::string& what, int err);
    void Close();

    FileSystem& fs_;
    std::string imagePath_, path_;
    FileSystem::Handle h_ = -1;
    std::int64_t fileSize_ = 0;
    HistoryEnd end_, found_;
    bool appended_ = false;
};

// Rolling a journal back: takes its action's records out of the history,
// when the history's tail is those records or the torn start of them.
// Throws ImageError naming the history when it cannot be read or cut.
void DropHistoryRecords(FileSystem& fs, const std::string& imagePath, const JournalHistory& records);

}  // namespace kelt
