#pragma once
// EnemyMapper(a): one area's map picture with its room shapes laid over it.
// The shapes are painted by the box from a per-room fill and visibility, in
// ascending room order (later rooms over earlier ones), each with a one-pixel
// green border. A press anywhere on the box, hidden rooms included, is
// reported in twips for the room choice. By keyboard, the arrows move a
// cursor to the nearest room that way (from the room last pressed, or the
// area's first room) and Enter or Space presses that room.
#include <QImage>
#include <QWidget>
#include <vector>

namespace kelt {

class AreaMapBox : public QWidget {
    Q_OBJECT
public:
    AreaMapBox(int area, QWidget* parent);

    int AreaIndex() const { return area_; }
    // The area's map, drawn the first time it is shown or asked for: the
    // mapper opens with only the front area's map drawn.
    const QImage& Picture() const;

    void SetOpaqueFill(bool opaque);
    void SetRoomFill(int room, const QColor& colour);
    QColor RoomFill(int room) const;
    void SetRoomsVisible(bool visible);
    bool RoomVisible(int room) const;
    // The keyboard's room; -1 before any.
    int CursorRoom() const { return cursor_; }

signals:
    void pressed(int area, float x, float y);  // twips on the box, any button
    void doubleClicked(int area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect RoomRect(int room) const;  // pixels of the box

    struct RoomLook {
        QColor fill;
        bool visible;
    };
    int area_;
    mutable QImage picture_;
    bool opaque_ = false;
    std::vector<RoomLook> rooms_;
    int cursor_ = -1;
};

}  // namespace kelt
