#pragma once
// PreviewGrid1: a picture box that keeps its drawing. It shows the selected
// room's part of the map enlarged and the enemy outlines drawn over it; its
// children (the door marks) draw on top. Its own coordinates are twips.
#include <QPixmap>
#include <QWidget>

namespace kelt {

class PreviewGrid : public QWidget {
    Q_OBJECT
public:
    explicit PreviewGrid(QWidget* parent);

    // Resizes to width x height twips (top-left kept) and paints the source
    // rectangle (twips of the picture) stretched over the whole box.
    void PaintPicture(const QImage& picture, const QRectF& sourceTw, float widthTw, float heightTw);
    // An unfilled red rectangle from (x, y) to (x + size, y + size) twips.
    void DrawOutline(int x, int y, int size);

    const QPixmap& Drawing() const { return canvas_; }

signals:
    void pressed(float x, float y);      // twips, any button
    void leftDragged(float x, float y);  // twips, while the left button alone is held
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap canvas_;
};

}  // namespace kelt
