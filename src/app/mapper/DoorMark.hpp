#pragma once
// The two door marks on the room preview: XYPreview1, the square outline of
// the door's room cell, and DirPreview1, the small circle on its side. They
// let presses and double-clicks through to the preview below them.
#include <QColor>
#include <QWidget>

namespace kelt {

class DoorMark : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Square, Circle };
    DoorMark(Shape shape, const QColor& border, int borderWidth, const QColor& fill, QWidget* parent);

    // Place in twips relative to the preview; remembered in twips so that
    // moving one coordinate never drifts the other through pixel rounding.
    void PlaceAt(double leftTw, double topTw);
    double LeftTw() const { return leftTw_; }
    double TopTw() const { return topTw_; }
    double SizeTw() const { return sizeTw_; }
    void SetSizeTw(double sizeTw);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Shape shape_;
    QColor border_, fill_;
    int borderWidth_;
    double leftTw_ = 0, topTw_ = 0, sizeTw_ = 0;
};

}  // namespace kelt
