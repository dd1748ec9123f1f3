#pragma once
// The two settings pages, Frame1(9) ("Start-Up", "Timers && Fake Enemies")
// and Frame1(10) ("Pick-Up"): the Stats boxes, their Label3 captions and the
// two "Set Properties" buttons Command5.
#include <QObject>
#include <array>

#include "core/species/GameSettings.hpp"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelt {

class SettingsPages : public QObject {
    Q_OBJECT
public:
    explicit SettingsPages(QWidget* window);

    QFrame* Page(int i) const { return pages_[static_cast<std::size_t>(i)]; }  // 0: Frame1(9), 1: Frame1(10)
    QLineEdit* Stats(int i) const { return stats_[static_cast<std::size_t>(i)]; }
    QLabel* Label3(int i) const { return label3_[static_cast<std::size_t>(i)]; }
    QPushButton* Command5(int i) const { return command5_[static_cast<std::size_t>(i)]; }

signals:
    // Either "Set Properties" button; which one does not matter.
    void setProperties(int index);

private:
    void Stats_Change(int index);
    // A screen reader's name for a row's box or boxes, from its caption.
    void NameBoxes(QLabel* label, int box);
    void OrderTabs();

    std::array<QFrame*, 2> pages_{};
    std::array<QGroupBox*, 3> Frame2{};
    std::array<QLineEdit*, kStatsBoxCount> stats_{};
    std::array<QLabel*, kStatsLabelCount> label3_{};
    std::array<QPushButton*, 2> command5_{};
};

}  // namespace kelt
