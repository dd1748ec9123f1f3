#pragma once
// The species pictures Image1(0..73) on the seven gallery pages: pointing
// names the species in the window caption and frames only its picture, the
// right button shows its palette note, a left click selects it. Without a
// pointer, Tab and the arrow keys move the focus from picture to picture
// (the focused one framed as pointing frames it), and Space or Return
// selects, as a click does.
#include <QObject>
#include <QPixmap>
#include <array>

#include "core/species/SpeciesCatalogue.hpp"

class QKeyEvent;
class QLabel;
class QTimer;
class QWidget;

namespace kelt {

class SpeciesGallery : public QObject {
    Q_OBJECT
public:
    // Puts each picture on its page; the caption changes go to window.
    SpeciesGallery(const std::array<QWidget*, kGalleryPageCount>& pages, QWidget* window);

    QLabel* Image1(int index) const { return image1_[static_cast<std::size_t>(index)]; }

    // The picture of Image1(index), drawn now if it has not been drawn yet.
    QPixmap Picture(int index);
    // Whether Image1(index) holds its picture yet.
    bool Drawn(int index) const { return drawn_[static_cast<std::size_t>(index)]; }
    // The species' name, as its tooltip shows it.
    QString Name(int index) const;

signals:
    // A left click on picture index.
    void clicked(int index);
    // Image1(index) has just been given its picture.
    void pictureDrawn(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Image1_MouseMove(int index);
    void Image1_MouseDown(int index, Qt::MouseButton button);
    // Keys on a picture that has the focus; true when the key was used.
    bool Image1_KeyPress(int index, const QKeyEvent& key);
    void SetFramed(int index, bool framed);
    // One picture a turn of the event loop: the shown ones first, then the
    // other pages'; stops once every picture is drawn.
    void DrawNextPicture();

    QWidget* window_;
    std::array<QLabel*, kSpeciesCount> image1_{};
    // The picture framed last; -1 while every picture still has its frame.
    int framed_ = -1;
    int pressed_ = -1;
    std::array<bool, kSpeciesCount> drawn_{};
    QTimer* drawTimer_ = nullptr;
};

}  // namespace kelt
