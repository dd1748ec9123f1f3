#pragma once
// The enemy and door mapper window, "Enemy/Door Mapper".
#include <QWidget>

#include "mapper/MapperView.hpp"

namespace kelt {

struct Module1;
class DoorPane;

class Form2 : public QWidget, public MapperView {
    Q_OBJECT
public:
    // Builds the window and runs its load (rows 1..19, the door scan). The
    // window deletes itself when closed, so the next opening loads afresh.
    explicit Form2(Module1& m, QWidget* parent = nullptr);

    void ShowArea(int area) override;
    void ResetRoomColours() override;
    void SetRoomFill(int area, int room, const QColor& colour) override;
    void ShowRoomPreview(int area, int room) override;
    QWidget* PreviewGrid() override;
    QString PreviewText(int index) const override;

private:
    Module1& m_;
    DoorPane* doors_ = nullptr;
};

}  // namespace kelt
