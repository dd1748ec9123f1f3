#pragma once
// The enemy and door mapper window, "Enemy/Door Mapper": seven area maps with
// their room shapes, the enemy pane and the door pane on the left, the room
// preview with the pointer read-out below the maps.
#include <QWidget>
#include <array>

#include "mapper/MapperView.hpp"
#include "core/boxtext/EnemyRowText.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomList.hpp"
#include "core/mapper/RoomShapes.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelt {

struct Module1;
class AreaMapBox;
class DoorPane;
class EnemyPane;
class PreviewGrid;

class MapperWindow : public QWidget, public MapperView {
    Q_OBJECT
public:
    // Builds the window and runs its load (rows 1..19, the door scan). The
    // window deletes itself when closed, so the next opening loads afresh.
    explicit MapperWindow(Module1& m, QWidget* parent = nullptr);

    void ShowArea(int area) override;
    void ResetRoomColours() override;
    void SetRoomFill(int area, int room, const QColor& colour) override;
    void ShowRoomPreview(int area, int room) override;
    QWidget* PreviewGrid() override;
    QString PreviewText(int index) const override;
    void ChooseRoom(int area, int room) override;

    // A press on map box a at (x, y) twips: highlight, preview, rows, IDbox.
    void SelectRoomAt(int area, float x, float y);
    // The read-out of a point on the preview, in preview twips.
    void ShowPreviewPoint(float x, float y);
    // "Place Enemies".
    void WritePopulation();

    QColor RoomFill(int area, int room) const;
    bool RoomVisible(int area, int room) const;
    EnemyPane* Enemies() const { return enemies_; }
    // The bar above the client area: the "State" list and what it says of
    // the list shown (its sharers, or why the room's header was not found).
    QComboBox* StateList() const { return State; }
    QString RoomNotice() const;
    DoorPane* Doors() const { return doors_; }

private:
    void Load();
    // Fills the rows with the selected room's list for the state (its first
    // when none) and outlines its live enemies; false (after telling the
    // user) when the image could not be read.
    bool ReadPopulation(std::optional<int> state);
    void ShowList(const RoomListRead& list);
    void StateChosen(int index);
    void ClearStates();
    void MapHighlightClicked();
    void OnlyFrontMapTakesTab(int front);
    // A double-click on pane: it goes to the back and the other pane shows.
    void FlipPanes(QWidget* pane);
    // Undo, redo or a revert wrote the image.
    void ImageRewritten();

    Module1& m_;
    QWidget* client_ = nullptr;  // the client area, below the bar
    QComboBox* State = nullptr;
    QLabel* RoomStatus = nullptr;
    // The room whose list the rows show, and its state; none before a selection.
    std::optional<RoomRef> room_;
    int shownState_ = -1;
    EnemyPane* enemies_ = nullptr;
    DoorPane* doors_ = nullptr;
    QPushButton* Check1 = nullptr;
    std::array<AreaMapBox*, kAreaCount> EnemyMapper{};
    std::array<QRadioButton*, kAreaCount> WhichMap{};
    std::array<QLineEdit*, 2> PreviewGridText1{};
    kelt::PreviewGrid* PreviewGrid1 = nullptr;
    // True only while the rows hold the population read for
    // CurrentPopulationOffset; an area switch or a failed read clears it, so
    // "Place Enemies" cannot write emptied or foreign rows over a room.
    bool rowsHoldPopulation_ = false;
    // The rows as read: against them "Place Enemies" tells another
    // program's change of the rows from the user's edits.
    PopulationTexts shownRows_{};
};

}  // namespace kelt
