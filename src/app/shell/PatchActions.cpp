/*
 * Runs the File menu's patch actions through three replaceable file dialogs. Making a patch asks
 * for the original image and a save path, takes the format from the path's suffix, builds the
 * patch from the original to the open image and posts its size. Applying one reads the patch,
 * refuses it in a box when no summary can be made or it does not apply, asks a plain-text question
 * listing its effect, then applies it and returns a status line. ImageError and PatchError are
 * caught and shown in a box.
 */
#include "shell/PatchActions.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include "core/gamemodel/PatchEffect.hpp"
#include "core/image/FileSystem.hpp"
#include "core/image/ImageChoice.hpp"
#include "core/image/ImageError.hpp"
#include "core/patch/PatchImage.hpp"
#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"

namespace kelt {
namespace {

QString NameText(const std::string& path) { return QString::fromStdString(NameOf(path)); }

// "1,234" whatever the desktop's language: the status line's other numbers
// are written the same way everywhere.
QString Count(std::int64_t n) { return QLocale::c().toString(static_cast<qlonglong>(n)); }

// Singular only for exactly 1: Plural(1, "byte", "bytes") gives "1 byte", 1234 gives "1,234 bytes"
// and 0 gives "0 bytes".
QString Plural(std::int64_t n, const char* one, const char* many) {
    return Count(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// A refused patch is shown as any failed image action is, naming the patch.
void ShowRefusal(QWidget* window, const QString& patchPath, const std::string& why) {
    ShowImageError(window, ImageError(patchPath.toStdString(), -1, why));
}

QString NativeOriginal(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Make Patch: the original image"), QString(),
        QStringLiteral("Super Metroid images, with or without a copier header (*.smc *.sfc *.SMC *.SFC)"));
}

QString NativePatchToSave(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Make Patch: save the patch as"), suggested,
                                        QStringLiteral("BPS patch (*.bps);;IPS patch (*.ips)"));
}

QString NativePatchToApply(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Apply Patch"), QString(),
                                        QStringLiteral("Patches (*.bps *.ips *.BPS *.IPS);;All files (*)"));
}

}  // namespace

PatchFileDialogs& PatchDialogs() {
    // A function-local static made on the first call and returned by reference, so a member
    // replaced through it stays replaced for every later call.
    static PatchFileDialogs dialogs{NativeOriginal, NativePatchToSave, NativePatchToApply};
    return dialogs;
}

void MakePatchFromChoice(QWidget* window, ImageFile& image) {
    const QString originalPath = PatchDialogs().original(window);
    // An empty path is a cancel: nothing is written and nothing posted.
    if (originalPath.isEmpty()) return;
    const QFileInfo shown(QString::fromStdString(image.Path()));
    QString patchPath =
        PatchDialogs().patchToSave(window, shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() + ".bps");
    if (patchPath.isEmpty()) return;
    // The suffix is read before anything is appended: "hack.IPS" writes IPS under that name, while
    // "hack" and "hack.txt" become "hack.bps" and "hack.txt.bps", written as BPS.
    const QString suffix = QFileInfo(patchPath).suffix().toLower();
    if (suffix != QLatin1String("ips") && suffix != QLatin1String("bps")) patchPath += QStringLiteral(".bps");
    const bool ips = suffix == QLatin1String("ips");
    try {
        ImageFile original(originalPath.toStdString());
        ChooseImage(original);
        // Between the cartridge bytes, as the community shares patches: a
        // copier header on either side stays out of it.
        const MadePatch made = MakePatch(original, image, ips ? PatchFormat::Ips : PatchFormat::Bps, false);
        WritePatchFile(SystemFiles(), patchPath.toStdString(), made.bytes, {original.Path(), image.Path()});
        // A resize counts as one change on top of the spans: 3 spans and a new size report "4
        // changes".
        const std::int64_t changes = made.change.spans + (made.resized ? 1 : 0);
        StatusLine::Post(window, QStringLiteral("Patch %1 made: %2, %3")
                                     .arg(QFileInfo(patchPath).fileName(), Plural(changes, "change", "changes"),
                                          Plural(static_cast<std::int64_t>(made.bytes.size()), "byte", "bytes")));
    } catch (const ImageError& e) {
        ShowImageError(window, e);
    } catch (const PatchError& e) {
        ShowRefusal(window, patchPath, e.what());
    }
}

QString PatchQuestionText(const QString& patchName, const QString& imageName, const std::vector<std::string>& summary,
                          const std::vector<std::string>& effect, int maxChanges) {
    // The question, a blank line, one line per summary entry, a blank line, then the effect lines.
    QString text = QStringLiteral("Apply %1 to %2?\n\n").arg(patchName, imageName);
    for (const std::string& line : summary) text += QString::fromStdString(line) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    // The first line says whether it applies; the changes follow it.
    const auto shown = std::min<std::size_t>(effect.size(), static_cast<std::size_t>(maxChanges) + 1);
    for (std::size_t i = 0; i < shown; ++i) text += QString::fromStdString(effect[i]) + QLatin1Char('\n');
    if (const auto more = static_cast<std::int64_t>(effect.size() - shown); more > 0)
        text +=
            QStringLiteral("... and %1 more %2\n").arg(Count(more), QLatin1String(more == 1 ? "change" : "changes"));
    return text.trimmed();
}

QString ApplyPatchFromChoice(QWidget* window, ImageFile& image) {
    const QString patchPath = PatchDialogs().patchToApply(window);
    if (patchPath.isEmpty()) return {};
    const QString patchName = QFileInfo(patchPath).fileName();
    const QString imageName = NameText(image.Path());
    try {
        const std::vector<std::uint8_t> patch = ReadPatchFile(SystemFiles(), patchPath.toStdString());
        std::vector<std::string> summary;
        // A summary that cannot be made refuses the patch before its effect on the image is worked
        // out.
        try {
            summary = PatchSummary(patch);
        } catch (const PatchError& e) {
            ShowRefusal(window, patchPath, e.what());
            return {};
        }
        const PatchEffect effect = PatchEffectOn(image, patch);
        // A patch that does not apply shows the refusal its effect carries, before any question.
        if (!effect.applies) {
            ShowRefusal(window, patchPath, effect.refusal);
            return {};
        }
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("KELT"),
            PatchQuestionText(patchName, imageName, summary, PatchEffectLines(effect, imageName.toStdString())),
            QMessageBox::Apply | QMessageBox::Cancel, window);
        box.setObjectName(QStringLiteral("KeltQuestion"));
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // Cancel is default and escape, so Enter on the untouched box, Escape and the close box
        // all decline and post that nothing was written.
        if (box.exec() != QMessageBox::Apply) {
            StatusLine::Post(window, QStringLiteral("Patch %1 not applied: nothing was written").arg(patchName));
            return {};
        }
        const AppliedPatch applied = ApplyPatch(image, patch, false, patchPath.toStdString());
        // When no byte changes, the status is posted here and an empty string returned, as for a
        // cancel.
        if (!applied.written) {
            const QString status =
                QStringLiteral("%1 already holds what %2 makes: nothing was written").arg(imageName, patchName);
            StatusLine::Post(window, status);
            return {};
        }
        QString what = Plural(applied.change.bytes, "byte", "bytes");
        if (applied.resized)
            what += QStringLiteral(", the image now %1")
                        .arg(Plural(static_cast<std::int64_t>(applied.image.after.size()), "byte", "bytes"));
        return QStringLiteral("Patch %1 applied to %2: %3").arg(patchName, imageName, what);
    } catch (const PatchError& e) {
        ShowRefusal(window, patchPath, e.what());
    } catch (const ImageError& e) {
        ShowImageError(window, e);
    }
    return {};
}

}  // namespace kelt
