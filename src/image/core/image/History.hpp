#pragma once
// Every action that changes the image's bytes is a step: its name in the
// game's terms, when it was done, and for every span the bytes before and
// after it. Steps outlive the run in "kelt-backups/<image file name>.history"
// beside the image, next to the restore points and under the same rules of
// ownership, links and permission.
//
// The history is an undo stack with a position: the steps before it are
// done, the ones from it on were undone and can be redone. Undo moves the
// position back and writes a step's before bytes, redo moves it forward and
// writes its after bytes; a new step drops the undone ones. Both go through
// RomImage, so they take the lock, the journal and the sync of any action,
// and they write only where the image still holds, at every byte of the
// step's spans, what the step expects (its after bytes for an undo, its
// before bytes for a redo). Reverting one older step writes its before bytes
// back as a new step, while the later steps stay.
//
// The file is append-only, one record a step or a move of the position,
// each with its own checksum; a torn tail is dropped when it is next read,
// and the newest kHistoryStepsKept steps are kept. A step is in the history
// exactly when its bytes are in the image (or a later record took them
// back): the record is made durable after the image and before the journal
// goes, and a journal rolled back at the next start takes its record with
// it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/FileSystem.hpp"
#include "core/image/ImageFile.hpp"
#include "core/image/Journal.hpp"

namespace kelt {

inline constexpr std::size_t kHistoryStepsKept = 10000;

struct Step {
    std::int64_t number = 0;  // 1, 2, ... over the life of the history; never reused
    std::int64_t time = 0;    // seconds since 1970 (UTC)
    std::string name;         // "Species 57 Kihunter: hit points 300 -> 1234"
    // Only the bytes the action changed, at the program's offsets (counting a
    // copier header, as RomImage reads them), so that a step of an image
    // without one undoes at the same places.
    std::vector<JournalSpan> spans;
    // A step that gave the image another size (a patch that expands it):
    // the sizes before and after, in the program's offsets (Size()), and
    // the bytes past the smaller of the two: those the step added when it
    // grew the image, those it cut when it shrank it. The spans lie below
    // the smaller size. Both sizes 0 for a step that kept the size.
    std::int64_t sizeBefore = 0, sizeAfter = 0;
    std::vector<std::uint8_t> tail;
    bool Resized() const { return sizeBefore != sizeAfter; }
};

struct History {
    std::vector<Step> steps;   // oldest first
    std::size_t position = 0;  // steps[0, position) are done, the rest undone
    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The step an undo or a redo would take, or nullptr.
    const Step* NextUndo() const { return CanUndo() ? &steps[position - 1] : nullptr; }
    const Step* NextRedo() const { return CanRedo() ? &steps[position] : nullptr; }
    bool Undone(std::size_t index) const { return index >= position; }
};

// A step's change of size in the user's terms, the cartridge bytes (without
// a copier header) before and after: "size 3145728 -> 4194304 bytes";
// empty for a step that kept the size.
std::string SizeChangeText(const Step& step);

// "<folder>/kelt-backups/<image file name>.history"
std::string HistoryPathOf(const std::string& imagePath);

// The history as its file holds it: empty when there is none yet. A torn
// tail is left out. Throws ImageError naming the history when it exists but
// cannot be read, or is not a regular file of the user's.
History ReadHistory(FileSystem& fs, const std::string& imagePath);
History ReadHistory(const ImageFile& file);

// One action each on the image, as any other (RomImage): refused with an
// ImageError, and nothing written to image or history, when there is no
// step to take, or when the image no longer holds what the step expects at
// every byte of its spans (the message names the step, the offset, and
// what the image holds there now), or when a later step wrote over the same
// bytes (RevertStep: the message names that step). Return what was taken.
std::vector<Step> UndoSteps(ImageFile& file, int count = 1);
std::vector<Step> RedoSteps(ImageFile& file, int count = 1);
// Records a new step named "Revert of <the step's name>".
Step RevertStep(ImageFile& file, std::int64_t number);

}  // namespace kelt
