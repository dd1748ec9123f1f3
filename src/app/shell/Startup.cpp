#include "shell/Startup.hpp"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "core/image/ImageError.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/MainWindow.hpp"
#include "shell/MainMenu.hpp"
#include "shell/Messages.hpp"
#include "shell/Module1.hpp"
#include "shell/StatusLine.hpp"
#include "mapper/MapperWindow.hpp"
#include "core/species/EditorCycle.hpp"

namespace kelt {

Startup::Startup(Module1& m, std::function<void()> endProgram) : m_(m), endProgram_(std::move(endProgram)) {}

Startup::~Startup() {
    delete form1_.data();
    delete dialog_.data();
}

OpenDialog* Startup::Dialog() const { return dialog_.data(); }
MainWindow* Startup::Window() const { return form1_.data(); }

void Startup::Main(const QString& file) {
    InitialiseModule(m_);
    dialog_ = new OpenDialog(m_, endProgram_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog_.data(), &OpenDialog::unloaded, [this] { DialogClosed(); });
    // The dialog joins a listed name to its cleaned absolute folder; a name
    // given relative to the current folder becomes the same path.
    if (!file.isEmpty() && dialog_->ChooseImage(QDir::cleanPath(QFileInfo(file).absoluteFilePath()))) return;
    if (dialog_) dialog_->show();
}

void Startup::DialogClosed() {
    if (m_.ImagePathStem.empty()) {
        endProgram_();
        return;
    }
    MainMenu::RememberFile(QString::fromStdString(m_.Image.Path()));
    form1_ = new MainWindow(m_, endProgram_);
    // File > Open chose another image, or a patch changed this one: a fresh
    // window reads it, as at the start.
    QObject::connect(form1_.data(), &MainWindow::imageChosen, form1_.data(),
                     [this](const QString& status, bool mapperOpen) {
                         MainWindow* old = form1_.data();
                         if (old->Mapper()) old->Mapper()->hide();
                         old->hide();
                         old->deleteLater();
                         DialogClosed();
                         if (!form1_) return;
                         if (!status.isEmpty()) StatusLine::Post(form1_.data(), status);
                         if (mapperOpen) form1_->Command4()->click();
                     });
    form1_->Load();
    form1_->show();
    // When the load could not show species 0 its message has been given;
    // reading the same file again straight away would only repeat it.
    if (!m_.SpeciesShownFlag) return;
    EditorSession session = EditorSessionOf(m_);
    try {
        ReloadEditorValues(session);
    } catch (const ImageError& e) {
        ShowImageError(form1_, e);
    }
}

}  // namespace kelt
