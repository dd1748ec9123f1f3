#pragma once
// What the door pane needs of the mapper window: the maps, the room colours
// and the preview. MapperWindow implements it; the door pane only holds a reference.
#include <QColor>
#include <QString>

class QWidget;

namespace kelt {

class MapperView {
public:
    virtual ~MapperView() = default;

    // ResetRoomColours, map box a to the front, the 20 enemy rows' texts emptied.
    virtual void ShowArea(int area) = 0;
    // Every room of every area back to the base colour.
    virtual void ResetRoomColours() = 0;
    virtual void SetRoomFill(int area, int room, const QColor& colour) = 0;
    // PreviewGrid1 resized to the room times the preview scale and painted
    // with that part of the area's map picture.
    virtual void ShowRoomPreview(int area, int room) = 0;
    // PreviewGrid1: the door marks are children of it, placed in its twips.
    virtual QWidget* PreviewGrid() = 0;
    // PreviewGridText1(0) and (1): "X = 01F4", "Y = 0080".
    virtual QString PreviewText(int index) const = 0;
    // Chooses a room as a press on it does: its area in front, the room
    // highlighted and previewed, its enemy rows shown.
    virtual void ChooseRoom(int area, int room) = 0;
};

}  // namespace kelt
