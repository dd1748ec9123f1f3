#pragma once
// PalettePreview: the player character drawn in marker colours, one per
// palette index, shown pixel for pixel. Its tooltip names the index under
// the pointer; a click reports that index to the page.
#include <QImage>
#include <QWidget>

namespace kelt {

// The 92 x 188 picture: a suited figure on black, each part in the exact
// marker colour of its palette index (all fifteen appear).
QImage DrawMarkerFigure();

class MarkerFigure : public QWidget {
    Q_OBJECT
public:
    explicit MarkerFigure(QWidget* parent);
    const QImage& Picture() const { return picture_; }
    // The palette index of the pixel at a place of the widget (0 off the picture).
    int IndexAt(QPoint pos) const;

signals:
    // index: the one the tooltip names, from the last move or press.
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    bool pressed_ = false;
    int index_ = 0;  // under the pointer at the last move or press
};

}  // namespace kelt
