#pragma once
// The door pane of the mapper (Frame1(1), "Doors (double click for
// enemies)"): the door list and the door editor.
#include <QFrame>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/boxtext/DoorFields.hpp"
#include "core/mapper/DoorTable.hpp"
#include "shell/ActionRunner.hpp"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kelt {

struct Module1;
class MapperView;
class DoorMark;

class DoorPane : public QFrame {
    Q_OBJECT
public:
    DoorPane(Module1& m, MapperView& view, QWidget* parent);

    // Scans the door table into the hidden list; the mapper's load runs it last.
    // Returns false (after telling the user) when the image could not be read;
    // the lists then keep what they held.
    bool ReadDoorList();
    // Undo, redo or a revert wrote the image: the list and the line opened are read again.
    void ImageRewritten();
    // A double-click on an area map, after its press selected a room.
    void OnMapDoubleClicked();
    // A double-click on PreviewGrid1, after its press set the read-out.
    void OnPreviewDoubleClicked();
    // The RoomId of the room selected last, on a map or by a door line: kept
    // for the next map double-click and shown in the hidden label IDbox.
    void ShowSelectedRoom(const std::string& id);
    QLabel* IDbox() const { return idBox_; }
    // Where the door line loaded into the fields was read; none before the
    // first double-click on a line.
    std::optional<std::int32_t> LinePosition() const { return linePosition_; }
    // Door1(0), for the mapper's hex key filter.
    QLineEdit* RoomIdField() const { return Door1[0]; }

signals:
    // A double-click on the pane itself (not on a control in it).
    void paneDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildList(int index);
    void BuildFields();
    void BuildOptions();
    void BuildMarks();

    void ShowDoorList(std::vector<DoorEntry> lines);  // refills the hidden list; empties the visible one
    void ListStep();                                  // Command3 "List"
    void DoorLineClicked(int list);                   // a line became the selected line
    void DoorLineDoubleClicked(int list, int row);
    void AppearAtChanged();      // change of Door1(1)
    void RoomXYChanged();        // change of Door1(3)
    void OptionClicked(int k);   // DoorOption1(k), k = 4..7
    void FigureStep();           // FigureFake1 "Figure"
    void PlaceDoor();            // Command2 "Place Door"
    void ShowLineAgain();        // the line opened, as the scan just read it
    int SelectedOption() const;  // 4..7, 0 when none
    DoorFieldTexts FieldTexts() const;
    void TellDropped();  // before the fields are filled from another line

    Module1& m_;
    MapperView& view_;
    QLabel* idBox_ = nullptr;
    QLabel* caption_ = nullptr;
    std::array<QListWidget*, 2> DoorList1{};
    std::array<QLineEdit*, 4> Door1{};
    std::array<QLabel*, 4> Label2{};             // no Label2(2): Door1(2) is hidden
    std::array<QRadioButton*, 4> DoorOption1{};  // DoorOption1(4..7) at [k - 4]
    QButtonGroup* optionGroup_ = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* FigureFake1 = nullptr;
    DoorMark* XYPreview1 = nullptr;
    DoorMark* DirPreview1 = nullptr;
    // What DoorList1(0) shows, kept in its order for the List step.
    std::vector<DoorEntry> scanned_;
    // The image's count of outside changes at the last scan, and at the scan
    // the double-clicked line came from.
    // The bytes of the line opened, as the file held them: Place Door asks
    // before writing over another program's change of them.
    ShownBytes lineShown_;
    std::string selectedRoomId_;
    std::optional<std::int32_t> linePosition_;
    // The fields of the line as loaded (or last placed), for the Figure step.
    std::optional<LoadedDoorFields> loadedFields_;
    // The four fields as loaded from a line or last placed.
    std::optional<DoorFieldTexts> shownFields_;
};

}  // namespace kelt
