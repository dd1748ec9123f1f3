/*
 * Shows an image's history as a list, newest step first, and reverts the chosen step through the
 * ActionRunner. HistoryModel keeps its own copy of the History and makes rows lazily: SetHistory
 * makes up to kRowsAtOnce of them and fetchMore adds the next batch as the view scrolls, with row
 * r standing for steps[size-1-r]. HistoryWindow rebuilds the model whenever the runner signals
 * historyChanged, selects the newest row again, and enables Revert only while a row is current.
 * The Revert button, a double-click and Enter all end in RevertSelected, which hands the step's
 * number to the runner.
 */
#include "shell/HistoryWindow.hpp"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/image/HexText.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/StatusLine.hpp"

namespace kelt {

void HistoryModel::SetHistory(const History& history) {
    beginResetModel();
    history_ = history;
    // Example: 250 steps give 100 rows at first; 30 steps give 30.
    shown_ = std::min<int>(kRowsAtOnce, static_cast<int>(history_.steps.size()));
    endResetModel();
}

const Step* HistoryModel::StepAt(int row) const {
    if (row < 0 || row >= shown_) return nullptr;
    // Row 0 is the newest step: with 5 steps, row 0 gives steps[4] and row 4 gives steps[0]. A row
    // not yet made gives nullptr even though its step exists.
    return &history_.steps[history_.steps.size() - 1 - static_cast<std::size_t>(row)];
}

// A flat table: a valid parent has no children.
int HistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// True while steps remain beyond the rows made; the view then calls fetchMore as it nears the end.
bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && shown_ < static_cast<int>(history_.steps.size());
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // Example: with 250 steps and 200 shown, more is 50 and rows 200 to 249 are inserted.
    const int more = std::min<int>(kRowsAtOnce, static_cast<int>(history_.steps.size()) - shown_);
    beginInsertRows({}, shown_, shown_ + more - 1);
    shown_ += more;
    endInsertRows();
}

// Joins one "0xOFFSET: before -> after" per span, each side cut to `most` bytes with "..." added
// when it was longer, and adds the size-change text when the step resized the image.
QString SpanBytesText(const Step& step, int most) {
    const auto hex = [most](const std::vector<std::uint8_t>& bytes) {
        const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(most));
        QString text = QString::fromStdString(HexBytesText(std::span(bytes).first(n)));
        if (n < bytes.size()) text += QStringLiteral("...");
        return text;
    };
    QStringList spans;
    for (const JournalSpan& s : step.spans)
        spans << QStringLiteral("0x%1: %2 -> %3")
                     .arg(QString::fromStdString(HexDigits(s.offset)), hex(s.before), hex(s.after));
    if (step.Resized()) spans << QString::fromStdString(SizeChangeText(step));
    return spans.join(QStringLiteral("; "));
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const Step* step = StepAt(index.row());
    if (!step) return {};
    // Undone takes the step's index in steps, not the row, so the row is mapped back as in StepAt.
    const bool undone = history_.Undone(history_.steps.size() - 1 - static_cast<std::size_t>(index.row()));
    // Undone steps are greyed with the palette's disabled text colour.
    if (role == Qt::ForegroundRole && undone) return QPalette().brush(QPalette::Disabled, QPalette::Text);
    // A name or bytes cut short by the column's width are read whole by
    // hovering over them.
    const bool tip = role == Qt::ToolTipRole && (index.column() == ColumnName || index.column() == ColumnBytes);
    // Any other role gets nothing; a tool tip reuses the display text built below.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && !tip) return {};
    switch (index.column()) {
        case ColumnNumber:
            return QString::number(step->number);
        case ColumnTime:
            // The step's time is read as seconds since the epoch and shown in local time.
            return QDateTime::fromSecsSinceEpoch(step->time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case ColumnName:
            return undone ? QString::fromStdString(step->name) + QStringLiteral(" (undone)")
                          : QString::fromStdString(step->name);
        case ColumnBytes:
            // Uses the default limit of 8 bytes for each side.
            return SpanBytesText(*step);
        default:
            return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case ColumnNumber:
            return QStringLiteral("Step");
        case ColumnTime:
            return QStringLiteral("Time");
        case ColumnName:
            return QStringLiteral("What changed");
        case ColumnBytes:
            return QStringLiteral("Bytes before -> after");
        default:
            return {};
    }
}

HistoryWindow::HistoryWindow(ImageFile& file, ActionRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(file), runner_(runner) {
    setObjectName(QStringLiteral("HistoryWindow"));
    SetWindowFile(this, file_.Path());
    setWindowTitle(TitleWithFile(this, QStringLiteral("History")));
    setAccessibleName(QStringLiteral("History"));

    model_ = new HistoryModel;
    model_->setParent(this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("HistoryList"));
    list_->setAccessibleName(QStringLiteral("Steps, newest first"));
    list_->setAccessibleDescription(
        QStringLiteral("Every change written to the image: its time, what changed, and its bytes before and after"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);  // rows laid out without measuring each
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setModel(model_);
    list_->header()->setStretchLastSection(true);
    // Widths from the font, not from the rows: a long history opens without
    // measuring each. The step's name is what the user reads, so it gets the
    // room its longer names need and the bytes take the rest.
    const QFontMetrics metrics(list_->font());
    // pad is the width of four spaces, added to each measured column.
    const int pad = metrics.horizontalAdvance(QStringLiteral("  ")) * 2;
    list_->setColumnWidth(HistoryModel::ColumnNumber, metrics.horizontalAdvance(QStringLiteral("000000")) + pad);
    list_->setColumnWidth(HistoryModel::ColumnTime,
                          metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + pad);
    list_->setColumnWidth(
        HistoryModel::ColumnName,
        metrics.horizontalAdvance(QStringLiteral("Species 100 Golden Torizo: hit points 8000 -> 12345")) + pad);
    // The filter catches Enter on the list so that it reverts instead of reaching the view.
    list_->installEventFilter(this);
    // currentRowChanged follows both keyboard and mouse moves, so Revert's enabled state keeps up
    // with the current row.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { SelectionChanged(); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { RevertSelected(); });

    revert_ = new QPushButton(QStringLiteral("&Revert"), this);
    revert_->setObjectName(QStringLiteral("RevertButton"));
    revert_->setAccessibleName(QStringLiteral("Revert"));
    revert_->setAccessibleDescription(
        QStringLiteral("Writes the selected step's bytes before back, as a new step; later steps stay"));
    // Off until a row is current; SelectionChanged decides from then on.
    revert_->setEnabled(false);
    connect(revert_, &QPushButton::clicked, this, [this] { RevertSelected(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(revert_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    // What a revert did or why it was refused; the layout places the line,
    // and the window keeps a size the user can change.
    layout->addWidget(new StatusLine(this, 0));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(720, 400);

    connect(&runner_, &ActionRunner::historyChanged, this, [this] { HistoryChanged(); });
    // Fills the list from the history the runner already holds.
    HistoryChanged();
}

void HistoryWindow::Show() {
    // The main window may have opened another image since the last time.
    SetWindowFile(this, file_.Path());
    setWindowTitle(TitleWithFile(this, QStringLiteral("History")));
    // Refresh reads the history again only when its file changed, and then signals historyChanged,
    // which refills the list.
    runner_.Refresh(file_, this);
    show();
    raise();
    activateWindow();
    list_->setFocus();
}

void HistoryWindow::HistoryChanged() {
    // While the window is open it shows every step as it comes.
    if (isVisible() && runner_.Stale()) {
        runner_.Refresh(file_, this);
        return;  // Refresh told again, with the history read
    }
    model_->SetHistory(runner_.LastHistory());
    // The newest step becomes current, so Revert is ready at once; an empty history leaves no row
    // current.
    if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(0, 0));
    // The number and time columns are fitted to the rows now made; the name column keeps its width
    // from the font.
    list_->resizeColumnToContents(HistoryModel::ColumnNumber);
    list_->resizeColumnToContents(HistoryModel::ColumnTime);
    SelectionChanged();
}

// An invalid current index gives row -1, so StepAt returns nullptr and Revert is disabled.
void HistoryWindow::SelectionChanged() { revert_->setEnabled(model_->StepAt(list_->currentIndex().row()) != nullptr); }

void HistoryWindow::RevertSelected() {
    const Step* step = model_->StepAt(list_->currentIndex().row());
    // No current row: there is nothing to revert.
    if (!step) return;
    // The step is passed by its number, not its row; the runner writes the revert as a new step
    // and reports a refusal on this window.
    runner_.Revert(this, file_, step->number);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both revert; the key is consumed so that the view does not
        // act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RevertSelected();
            return true;
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelt
