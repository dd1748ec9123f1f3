/*
 * Turns the results of checking a chosen image into message boxes and, at most once, a question.
 * CheckChosenImage runs ChooseImage and turns its two kinds of exception into refusals. It then
 * reports what recovery found, through RecoveryMessage, and asks, through
 * LooksLikeAnotherGameMessage, whether to open an image that does not look like the game. The
 * message builders only build texts; ShowByKind, AskByKind and ShowImageError show them.
 */
#include "shell/ImageCheckBoxes.hpp"

#include "core/image/ImageChoice.hpp"
#include "core/image/ImageError.hpp"
#include "shell/Messages.hpp"

namespace kelt {
namespace {

// Only the file's name, not its folder, goes into the texts, as a QString ready for arg().
QString Name(const std::string& path) { return QString::fromStdString(NameOf(path)); }

}  // namespace

// Builds heading, text and advice for each recovery outcome; the two outcomes with nothing to
// report get an empty message.
ImageMessage RecoveryMessage(const ImageFile& file, const Recovery& r) {
    const QString image = Name(file.Path());
    // The journal's name comes from the image's path, so both names in the texts refer to the same
    // pair of files.
    const QString journal = Name(JournalPathOf(file.Path()));
    switch (r.outcome) {
        case Recovery::Outcome::RolledBack:
            return {QStringLiteral("The last action on %1 was undone").arg(image),
                    QStringLiteral("The last action on %1 was interrupted and has been undone: "
                                   "%2 bytes were put back as they were before it.")
                        .arg(image)
                        .arg(r.bytesRestored),
                    QStringLiteral("Nothing is lost but that action: do it again to write it.")};
        case Recovery::Outcome::NotApplied:
            // The heading is the same as for NotAJournal: in both cases the image opens for
            // reading only while the journal file stays beside it.
            return {QStringLiteral("%1 can be read but not written").arg(image),
                    QStringLiteral("%1 was not applied: %2. Both files were left as they are; KELT shows "
                                   "%3 but cannot write to it while %1 is there.")
                        .arg(journal, QString::fromStdString(r.reason), image),
                    QStringLiteral("Keep %1 if it may hold the only record of an interrupted action; move it "
                                   "away and open %2 again to write.")
                        .arg(journal, image)};
        case Recovery::Outcome::NotAJournal:
            return {QStringLiteral("%1 can be read but not written").arg(image),
                    QStringLiteral("%1 is not a journal of KELT's, so it was left alone. KELT shows %2 but "
                                   "cannot write to it while %1 is there.")
                        .arg(journal, image),
                    QStringLiteral("Move that file away to write.")};
        case Recovery::Outcome::NoJournal:
        case Recovery::Outcome::TornRemoved:  // torn before the image was touched: nothing to undo
            break;
    }
    // Also reached by any outcome not listed above; the empty heading is what TellRecovery tests
    // to show nothing.
    return {};
}

namespace {

void TellRecovery(QWidget* parent, const ImageFile& file, const Recovery& r) {
    // An empty heading means nothing to tell, so no box opens for a missing or harmlessly removed
    // journal.
    if (const ImageMessage m = RecoveryMessage(file, r); !m.heading.isEmpty()) ShowByKind(parent, m);
}

}  // namespace

ImageMessage NotTheGameMessage(const NotAnImageOfTheGame& refusal) {
    return {QStringLiteral("Not a Super Metroid image"),
            QStringLiteral("%1: %2.").arg(Name(refusal.file()), QString::fromStdString(refusal.failure())),
            QStringLiteral("Nothing was opened or changed. Choose an image of the game: a .smc or .sfc file, with or "
                           "without a 512-byte copier header.")};
}

ImageMessage LooksLikeAnotherGameMessage(const std::string& path, const ImageCheck& check) {
    // With the title right, the map mode byte is given as two upper-case hex digits, so 0x31 reads
    // "31" and 5 reads "05"; with the title wrong, the title is quoted as read.
    const QString why = check.titleMatches
                            ? QStringLiteral("its map mode byte is %1, not LoROM")
                                  .arg(QStringLiteral("%1").arg(check.mapMode, 2, 16, QLatin1Char('0')).toUpper())
                            : QStringLiteral("its internal title is '%1'").arg(QString::fromStdString(check.title));
    return {QStringLiteral("Not a Super Metroid image"),
            QStringLiteral("%1 does not look like a Super Metroid image: %2.").arg(Name(path), why),
            QStringLiteral("Open it anyway?\n\n\"Open anyway\" edits it at the game's offsets, which may "
                           "damage another game's data: do it only for a hack of the game whose header was "
                           "changed. \"Choose another\" goes back to the list, with nothing written.")};
}

bool CheckChosenImage(QWidget* parent, ImageFile& file) {
    ImageCheck check;
    try {
        // ChooseImage sets the file's kind and may throw; either exception ends the check with
        // false and nothing opened.
        check = ChooseImage(file);
    } catch (const NotAnImageOfTheGame& refusal) {
        // The refusal has its own box, which says what was wrong with the file and which files the
        // program takes.
        ShowByKind(parent, NotTheGameMessage(refusal));
        return false;
    } catch (const ImageError& e) {
        ShowImageError(parent, e);
        return false;
    }
    // Recovery is reported before the game check, so an undone action is told even when the user
    // then chooses another file.
    TellRecovery(parent, file, check.recovery);
    // Only an image that does not look like the game leads to the question; the result is then the
    // user's answer.
    if (check.LooksLikeTheGame()) return true;
    return AskByKind(parent, LooksLikeAnotherGameMessage(file.Path(), check), QStringLiteral("Open anyway"),
                     QStringLiteral("Choose another"));
}

}  // namespace kelt
