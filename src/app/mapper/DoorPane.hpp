#pragma once
// The door pane of the mapper (Frame1(1), "Doors (double click for
// enemies)"): the door list and the door editor.
#include <QFrame>

class QLabel;

namespace kelt {

struct Module1;
class MapperView;

class DoorPane : public QFrame {
    Q_OBJECT
public:
    DoorPane(Module1& m, MapperView& view, QWidget* parent);

    // Scans the door table into the hidden list; the mapper's load runs it last.
    // Returns false (after telling the user) when the image could not be read.
    bool ReadDoorList();
    // A double-click on an area map, after its press selected a room.
    void OnMapDoubleClicked();
    // A double-click on PreviewGrid1, after its press set the read-out.
    void OnPreviewDoubleClicked();
    // The hidden label with the RoomId of the room selected last.
    QLabel* IDbox() const { return idBox_; }

signals:
    // A double-click on the pane itself (not on a control in it).
    void paneDoubleClicked();

private:
    Module1& m_;
    MapperView& view_;
    QLabel* idBox_ = nullptr;
};

}  // namespace kelt
