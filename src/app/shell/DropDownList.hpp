#pragma once
// A drop-down list without free text whose choice counts even when the user
// picks the entry already chosen. Qt reports a new entry as a change and any
// pick as an activation (after the change), so a list that acts on changes
// also needs to know, at an activation, whether the entry is the one that
// was chosen before the user opened or stepped the list.
#include <QComboBox>

namespace kelt {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent);

signals:
    // The user picked the entry that was already chosen: nothing changed,
    // but the choice was made again.
    void chosenAgain(int index);

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int before_ = -1;  // the entry chosen when the user's last action began
};

}  // namespace kelt
