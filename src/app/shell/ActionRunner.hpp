#pragma once
// Every writing action of the windows runs here, in one sequence: the
// window builds a plan (what to read, what to write, the step's name), the
// runner opens the image (lock, read, write, the step recorded at the
// close), then reports: a failure in the usual message box, and after any
// action the history read again so that the Edit menus name the next undo
// and redo. Undo, redo and the revert of one step run here too; after them
// every window that shows the image reads it again (imageRewritten), with
// no question about changes on disk, since the change is the program's own.
//
// What a window shows and is about to write back is kept as bytes
// (ShownBytes): the "changed on disk" question comes only when those bytes
// differ in the file now, never for a change of the file's time or of
// other bytes.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/image/FileSystem.hpp"
#include "core/image/History.hpp"
#include "core/image/ImageFile.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RomImage.hpp"

class QWidget;

namespace kelt {

// Spans of the image, in the program's offsets, with the bytes a window read
// there and shows.
class ShownBytes {
public:
    void Clear() { spans_.clear(); }
    bool Empty() const { return spans_.empty(); }
    void Remember(std::int64_t offset, std::span<const std::uint8_t> bytes);
    void Remember(RomImage& image, std::int64_t offset, std::int64_t length);
    // True when the image holds the remembered bytes at every one of them.
    bool StillIn(RomImage& image) const;

private:
    std::vector<ByteSpan> spans_;
};

class ActionRunner : public QObject {
    Q_OBJECT
public:
    // One runner a run, kept in Module1 beside the image it acts on.
    ActionRunner() = default;

    // Runs a whole action (which opens the image itself, once); a failure is
    // shown to the user from `window`. True when the action succeeded.
    bool Run(QWidget* window, ImageFile& file, const std::function<void()>& action);
    // Runs a plan in one opening of the image.
    bool RunPlan(QWidget* window, ImageFile& file, const std::function<void(RomImage&)>& plan);

    enum class Answer { Unchanged, WriteMine, Reload, Failed };
    // Before writing back what `shown` holds: Unchanged when the file still
    // holds those bytes; otherwise the user's choice between writing over
    // the other program's change ("Write mine") and reading the file again
    // ("Reload"). `what` names what is written ("text", "door line").
    Answer AskIfChanged(QWidget* window, ImageFile& file, const ShownBytes& shown, const QString& what);

    // Undo, redo and revert of one step; the status line of `window` says
    // what was taken back, a refusal shows the core's reason.
    bool Undo(QWidget* window, ImageFile& file);
    bool Redo(QWidget* window, ImageFile& file);
    bool Revert(QWidget* window, ImageFile& file, std::int64_t step);

    // The history as last read by Refresh.
    const History& LastHistory() const { return history_; }
    // True when the history file changed since it was last read: the Edit
    // menu then offers Undo and Redo unnamed until it is read.
    bool Stale() const { return stale_; }
    // Reads the history of file again if its file changed since; a history
    // that cannot be read is shown as empty (its reason on the status line
    // of `window`, if any).
    void Refresh(ImageFile& file, QWidget* window = nullptr);
    // After an action: notes, from the history file's size and times alone,
    // whether the history changed (Stale).
    void Touched(ImageFile& file);

signals:
    // The history was read again: the Edit menus name the next steps.
    void historyChanged();
    // Undo, redo or revert wrote the image: every window reads what it shows again.
    void imageRewritten();

private:
    // Undo or redo of the next step, or the status line's word that there
    // is none.
    bool TakeOne(QWidget* window, ImageFile& file, bool redo);
    // verb: "undo", "redo" or "revert"; what: the step's name, for a refusal.
    bool Move(QWidget* window, ImageFile& file, const QString& verb, const QString& what,
              const std::function<std::vector<Step>()>& move);

    bool HistoryFileChanged(ImageFile& file, FileInfo& now, bool& there) const;
    void Forget();

    History history_;
    bool stale_ = false;
    // The history file as it was when history_ was read from it.
    struct Seen {
        std::string path;
        bool seen = false;
        FileInfo info;
    } read_;
};

// "Undo Species 57 Kihunter: hit points 300 -> 1234" / "Redo ..." for the
// Edit menus, or the plain verb when there is nothing to take.
QString UndoText(const History& history);
QString RedoText(const History& history);

}  // namespace kelt
