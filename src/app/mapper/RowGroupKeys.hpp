#pragma once
// A grid of boxes that the keyboard treats as one group: Tab enters it at the
// box last used (the first at the start) and leaves it in one step; Up and
// Down go from row to row, Left and Right from column to column once the
// text cursor is at the box's edge.
#include <QObject>
#include <functional>

class QLineEdit;

namespace kelt {

class RowGroupKeys : public QObject {
    Q_OBJECT
public:
    using BoxAt = std::function<QLineEdit*(int column, int row)>;
    RowGroupKeys(QObject* parent, BoxAt box, int columns, int rows);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where watched lies in the grid; false when it is no box of it.
    bool Find(QObject* watched, int& column, int& row) const;
    void MakeTabStop(QLineEdit* box);

    BoxAt box_;
    int columns_, rows_;
    QLineEdit* stop_ = nullptr;
};

}  // namespace kelt
