#include "shell/ImageCheckBoxes.hpp"

#include <QMessageBox>

#include "core/image/ImageChoice.hpp"
#include "core/image/ImageError.hpp"
#include "shell/Messages.hpp"

namespace kelt {
namespace {

QString Name(const std::string& path) { return QString::fromStdString(NameOf(path)); }

void TellRecovery(QWidget* parent, const ImageFile& file, const Recovery& r) {
    const QString image = Name(file.Path());
    const QString journal = Name(JournalPathOf(file.Path()));
    switch (r.outcome) {
        case Recovery::Outcome::RolledBack:
            ShowMessage(parent, QStringLiteral("The last action on %1 was interrupted and has been undone: "
                                               "%2 bytes were put back as they were before it.")
                                    .arg(image)
                                    .arg(r.bytesRestored));
            break;
        case Recovery::Outcome::NotApplied:
            ShowMessage(parent, QStringLiteral("%1 was not applied: %2. Both files were left as they are; KELT shows "
                                               "%3 but cannot write to it while %1 is there.")
                                    .arg(journal, QString::fromStdString(r.reason), image));
            break;
        case Recovery::Outcome::NotAJournal:
            ShowMessage(parent, QStringLiteral("%1 is not a journal of KELT's, so it was left alone. KELT shows %2 but "
                                               "cannot write to it while %1 is there: move that file away to write.")
                                    .arg(journal, image));
            break;
        case Recovery::Outcome::NoJournal:
        case Recovery::Outcome::TornRemoved:  // torn before the image was touched: nothing to undo
            break;
    }
}

}  // namespace

bool CheckChosenImage(QWidget* parent, ImageFile& file) {
    ImageCheck check;
    try {
        check = ChooseImage(file);
    } catch (const ImageError& e) {
        ShowImageError(parent, e);
        return false;
    }
    TellRecovery(parent, file, check.recovery);
    if (check.LooksLikeTheGame()) return true;
    const QString why = check.titleMatches
                            ? QStringLiteral("its map mode byte is %1, not LoROM")
                                  .arg(QStringLiteral("%1").arg(check.mapMode, 2, 16, QLatin1Char('0')).toUpper())
                            : QStringLiteral("its internal title is '%1'").arg(QString::fromStdString(check.title));
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELT"),
                    QStringLiteral("%1 does not look like a Super Metroid image: %2.\n\nOpen it anyway?")
                        .arg(Name(file.Path()), why),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("KeltQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace kelt
