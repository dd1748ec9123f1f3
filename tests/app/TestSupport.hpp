#pragma once
// Shared helpers of the window tests: a demo image in a temp folder, and a
// catcher that answers the modal "KELT" message boxes an action raises.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/TempFolder.hpp"
#include "DemoImage.hpp"

namespace kelt::test {

// A demo image (or given bytes) as DEMO.SMC in a fresh temp folder.
class TempImage {
public:
    TempImage() : TempImage(demo::BuildDemoImage()) {}
    explicit TempImage(const std::vector<std::uint8_t>& bytes, const QString& name = QStringLiteral("DEMO.SMC"))
        : path_(dir_.FilePath(name.toStdString())) {
        Write(bytes);
    }
    QString Path() const { return QString::fromStdString(path_); }
    const std::string& PathStd() const { return path_; }
    QString Folder() const { return QString::fromStdString(dir_.Path()); }

    std::vector<std::uint8_t> Bytes() const { return ReadFileBytes(path_); }
    void Write(const std::vector<std::uint8_t>& bytes) const { WriteFileBytes(path_, bytes); }
    void Poke(std::int64_t offset, std::vector<std::uint8_t> values) const {
        auto b = Bytes();
        for (std::size_t i = 0; i < values.size(); ++i) b.at(static_cast<std::size_t>(offset) + i) = values[i];
        Write(b);
    }
    std::vector<std::uint8_t> At(std::int64_t offset, std::size_t n) const {
        const auto b = Bytes();
        return std::vector<std::uint8_t>(b.begin() + offset, b.begin() + offset + static_cast<std::int64_t>(n));
    }

private:
    TempFolder dir_;
    std::string path_;
};

// The image as the usual dump has it: the same cartridge without the
// 512-byte copier header.
inline void StripCopierHeader(TempImage& image) {
    const auto b = image.Bytes();
    image.Write(std::vector<std::uint8_t>(b.begin() + 512, b.end()));
}

// While alive, every modal message box that opens is recorded and answered,
// so an action that shows one returns to the test: with the answer button
// where the box has it (Yes or No for a question), else as OK or closed.
// onMessage runs while the box is still open, before it is answered.
class MessageCatcher {
public:
    explicit MessageCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok,
                            std::function<void()> onMessage = {}) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer, onMessage] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles.push_back(box->windowTitle());
                // A box by kind has its heading as text, the rest below it.
                texts.push_back(box->informativeText().isEmpty() ? box->text()
                                                                 : box->text() + "\n" + box->informativeText());
                buttons.push_back(box->standardButtons());
                if (onMessage) onMessage();
                if (QAbstractButton* b = box->button(answer))
                    b->click();
                else
                    box->accept();
            }
        });
        timer_.start();
    }
    QStringList titles, texts;
    QList<QMessageBox::StandardButtons> buttons;

private:
    QTimer timer_;
};

}  // namespace kelt::test
