#pragma once
// The History window: every step of the image, newest first, with its time,
// its name, and its bytes before -> after; "Revert" takes the selected step
// back on its own, as a new step, while the later ones stay. The rows are
// made as the list scrolls to them, so a history of ten thousand steps
// opens at once.
#include <QAbstractTableModel>
#include <QWidget>

#include "core/image/History.hpp"
#include "core/image/ImageFile.hpp"

class QPushButton;
class QTreeView;

namespace kelt {

class ActionRunner;

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnNumber, ColumnTime, ColumnName, ColumnBytes, ColumnCount };
    static constexpr int kRowsAtOnce = 100;

    void SetHistory(const History& history);
    // The step shown on row (newest first), or nullptr.
    const Step* StepAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    History history_;
    int shown_ = 0;  // rows made so far
};

// "0x0B4CE: 2C01 -> D204; ...", each span's bytes cut after `most` bytes.
QString SpanBytesText(const Step& step, int most = 8);

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(ImageFile& file, ActionRunner& runner, QWidget* parent = nullptr);

    // Reads the history again and brings the window to the front, the
    // newest step selected.
    void Show();
    QTreeView* List() const { return list_; }
    HistoryModel* Model() const { return model_; }
    // Reverts the selected step (the "Revert" button, Enter, Alt+R).
    void RevertSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HistoryChanged();
    void SelectionChanged();

    ImageFile& file_;
    ActionRunner& runner_;
    HistoryModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    QPushButton* revert_ = nullptr;
};

}  // namespace kelt
