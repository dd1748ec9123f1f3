#pragma once
// Frame1(0), "Enemies (double click for doors)": the five column headings,
// the 20 enemy rows (LabelNumber, TextX, TextY, TextSpecies, TextSpeed,
// TextPropX) and "Place Enemies" (Command1).
#include <QGroupBox>
#include <QVector>
#include <array>

#include "core/boxtext/EnemyRowText.hpp"
#include "core/mapper/Population.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelt {

class EnemyPane : public QGroupBox {
    Q_OBJECT
public:
    explicit EnemyPane(QWidget* parent);

    // Rows 1..19 as copies of row 0, each below its predecessor.
    void MakeRows();

    QLineEdit* Box(PopulationColumn column, int row) const;
    int RowCount() const { return static_cast<int>(LabelNumber.size()); }

    PopulationTexts Texts() const;
    // Row by row: the five texts as the boxes show the values, then the five
    // backgrounds (live or ended).
    void ShowPopulation(const PopulationView& view);
    // An area switch: the texts go, the colours stay.
    void EmptyTexts();
    // A press that found no room: texts emptied, then every box red.
    void ShowNoRoom();

signals:
    void paneDoubleClicked();
    void placeEnemies();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, kPopulationColumns> Label1{};
    QVector<QLabel*> LabelNumber;
    std::array<QVector<QLineEdit*>, kPopulationColumns> columns_;  // TextX, TextY, TextSpecies, TextSpeed, TextPropX
    QPushButton* Command1 = nullptr;
};

}  // namespace kelt
