/*
 * ShownBytes copies byte spans as they were shown, so AskIfChanged can tell whether the file has
 * changed since. Run and RunPlan carry out edits, report an ImageError, and then call Touched.
 * Touched tracks the history file's path, presence and identity in read_, and marks history_ stale
 * when they change. Refresh rereads the history when the path changes or history_ is stale. Undo,
 * Redo and Revert refresh it, move through Move, post a status line and emit imageRewritten so the
 * pages reload. historyChanged fires whenever read_, history_ or stale_ changes.
 */
#include "shell/ActionRunner.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <algorithm>

#include "core/image/FileSystem.hpp"
#include "core/image/ImageError.hpp"
#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"

namespace kelt {

void ShownBytes::Remember(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    // The bytes are copied, so the span outlives the caller's buffer.
    spans_.push_back({offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

void ShownBytes::Remember(RomImage& image, std::int64_t offset, std::int64_t length) {
    // Keeps what the file holds at that offset right now.
    spans_.push_back({offset, image.ReadRecord(offset, length)});
}

bool ShownBytes::StillIn(RomImage& image) const {
    return std::all_of(spans_.begin(), spans_.end(), [&](const ByteSpan& s) {
        // Any span that differs gives false; with no spans, all_of gives true.
        return image.ReadRecord(s.offset, static_cast<std::int64_t>(s.bytes.size())) == s.bytes;
    });
}

bool ActionRunner::Run(QWidget* window, ImageFile& file, const std::function<void()>& action) {
    bool done = true;
    try {
        action();
    } catch (const ImageError& e) {
        ShowImageError(window, e);
        done = false;
    }
    // A failed action may still have met a history written by another
    // program (kelt-cli): the menus follow the file either way.
    Touched(file);
    return done;
}

bool ActionRunner::RunPlan(QWidget* window, ImageFile& file, const std::function<void(RomImage&)>& plan) {
    // Capturing by reference works because Run calls the action before it returns.
    return Run(window, file, [&] { WithImage(file, plan); });
}

ActionRunner::Answer ActionRunner::AskIfChanged(QWidget* window, ImageFile& file, const ShownBytes& shown,
                                                const QString& what) {
    // With nothing remembered there is nothing to compare, and no question is asked.
    if (shown.Empty()) return Answer::Unchanged;
    bool still = false;
    try {
        still = WithImage(file, [&](RomImage& image) { return shown.StillIn(image); });
    } catch (const ImageError& e) {
        ShowImageError(window, e);
        return Answer::Failed;
    }
    if (still) return Answer::Unchanged;
    // Only when the shown bytes differ is the user asked to choose between writing their own and
    // reloading.
    return AskWriteMineOrReload(window, file.Path(), what) ? Answer::WriteMine : Answer::Reload;
}

bool ActionRunner::HistoryFileChanged(ImageFile& file, FileInfo& now, bool& there) const {
    const std::string path = HistoryPathOf(file.Path());
    // there means the stat succeeded, that is, the history file exists.
    there = file.Files().StatPath(path, now, false) == 0;
    // Unchanged only with the same path, the same presence, and, when present, the same file per
    // SameFile. A history file created since the last read (seen false, there true) counts as
    // changed.
    return !(read_.path == path && read_.seen == there && (!there || SameFile(now, read_.info)));
}

void ActionRunner::Touched(ImageFile& file) {
    if (file.Empty() || !file.KeepsHistory()) {
        // Forgets only when something is held, so historyChanged is not emitted for nothing.
        if (!history_.steps.empty() || stale_ || !read_.path.empty()) Forget();
        return;
    }
    // The first action on an image reads its history, as the menus must
    // say whether there is anything to undo from earlier runs.
    if (read_.path != HistoryPathOf(file.Path())) {
        Refresh(file);
        return;
    }
    FileInfo now;
    bool there = false;
    // The file is unchanged, so the history already read still holds.
    if (!HistoryFileChanged(file, now, there)) return;
    // Read when it is looked at (the Edit menu, an undo, the History
    // window), not after every click: a long history is megabytes.
    stale_ = true;
    emit historyChanged();
}

void ActionRunner::Forget() {
    read_ = {};
    history_ = {};
    stale_ = false;
    emit historyChanged();
}

void ActionRunner::Refresh(ImageFile& file, QWidget* window) {
    // An image chosen without a history (a tool's, a test's) has none to show.
    if (file.Empty() || !file.KeepsHistory()) {
        Forget();
        return;
    }
    FileInfo now;
    bool there = false;
    // Rereads when the file changed or Touched marked the history stale.
    if (!HistoryFileChanged(file, now, there) && !stale_) return;
    History read;
    try {
        // On failure read stays an empty History. read_ is still updated, so the read is not tried
        // again until the file changes.
        read = ReadHistory(file);
    } catch (const ImageError& e) {
        // The image is still there to edit; only the steps are unknown.
        if (window) StatusLine::Post(window, QString::fromStdString(e.message()));
    }
    read_ = {HistoryPathOf(file.Path()), there, now};
    history_ = std::move(read);
    stale_ = false;
    emit historyChanged();
}

bool ActionRunner::Move(QWidget* window, ImageFile& file, const QString& verb, const QString& what,
                        const std::function<std::vector<Step>()>& move) {
    std::vector<Step> taken;
    bool done = true;
    try {
        taken = move();
    } catch (const ImageError& e) {
        ShowRefusal(window, QStringLiteral("Could not %1 %2").arg(verb, what), e);
        done = false;
    }
    // The history is checked even after a failed move, since the file may have changed.
    Touched(file);
    if (!done) return false;
    QStringList names;
    for (const Step& s : taken) names << QString::fromStdString(s.name);
    const QString fileName = QString::fromStdString(NameOf(file.Path()));
    StatusLine::Post(window,
                     verb == QStringLiteral("revert")
                         ? QStringLiteral("%1 written to %2").arg(names.join(QStringLiteral("; ")), fileName)
                         : QStringLiteral("%1 %2 in %3")
                               .arg(verb == QStringLiteral("undo") ? QStringLiteral("Undid") : QStringLiteral("Redid"),
                                    names.join(QStringLiteral("; ")), fileName));
    emit imageRewritten();
    return true;
}

bool ActionRunner::Undo(QWidget* window, ImageFile& file) { return TakeOne(window, file, false); }

bool ActionRunner::Redo(QWidget* window, ImageFile& file) { return TakeOne(window, file, true); }

bool ActionRunner::TakeOne(QWidget* window, ImageFile& file, bool redo) {
    Refresh(file, window);
    const QString verb = redo ? QStringLiteral("redo") : QStringLiteral("undo");
    // Looked up after Refresh, so the step is taken from the history as the file holds it now.
    const Step* next = redo ? history_.NextRedo() : history_.NextUndo();
    if (!next) {
        StatusLine::Post(window,
                         QStringLiteral("Nothing to %1 in %2").arg(verb, QString::fromStdString(NameOf(file.Path()))));
        return false;
    }
    return Move(window, file, verb, QString::fromStdString(next->name),
                [&] { return redo ? RedoSteps(file, 1) : UndoSteps(file, 1); });
}

bool ActionRunner::Revert(QWidget* window, ImageFile& file, std::int64_t step) {
    QString what = QStringLiteral("step %1").arg(step);
    // Takes the name of the last step with that number; with none, the text stays "step N".
    for (const Step& s : history_.steps)
        if (s.number == step) what = QString::fromStdString(s.name);
    return Move(window, file, QStringLiteral("revert"), what,
                [&] { return std::vector<Step>{RevertStep(file, step)}; });
}

QString UndoText(const History& history) {
    const Step* s = history.NextUndo();
    return s ? QStringLiteral("&Undo %1").arg(QString::fromStdString(s->name)) : QStringLiteral("&Undo");
}

QString RedoText(const History& history) {
    const Step* s = history.NextRedo();
    return s ? QStringLiteral("&Redo %1").arg(QString::fromStdString(s->name)) : QStringLiteral("&Redo");
}

}  // namespace kelt
