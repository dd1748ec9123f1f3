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
class QWidget;

namespace kelt {

class SpeciesGallery : public QObject {
    Q_OBJECT
public:
    // Puts each picture on its page; the caption changes go to window.
    SpeciesGallery(const std::array<QWidget*, kGalleryPageCount>& pages, QWidget* window);

    QLabel* Image1(int index) const { return image1_[static_cast<std::size_t>(index)]; }

    // The picture of Image1(index), drawn now if its page has not shown yet.
    QPixmap Picture(int index);
    // The species' name, as its tooltip shows it.
    QString Name(int index) const;

signals:
    // A left click on picture index.
    void clicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Image1_MouseMove(int index);
    void Image1_MouseDown(int index, Qt::MouseButton button);
    // Keys on a picture that has the focus; true when the key was used.
    bool Image1_KeyPress(int index, const QKeyEvent& key);
    void SetFramed(int index, bool framed);
    // Draws the pictures of the page in front that are not drawn yet.
    void DrawShownPictures();

    QWidget* window_;
    std::array<QLabel*, kSpeciesCount> image1_{};
    // The picture framed last; -1 while every picture still has its frame.
    int framed_ = -1;
    int pressed_ = -1;
    bool drawQueued_ = false;
};

}  // namespace kelt
