#include "mapper/DoorPane.hpp"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/DoorListText.hpp"
#include "mapper/DoorMark.hpp"
#include "mapper/MapperView.hpp"
#include "shell/Contrast.hpp"
#include "core/mapper/MapperStepNames.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

constexpr double kPaneWidthTw = 3855, kPaneHeightTw = 6735;
constexpr std::uint32_t kPaneColour = 0x00F2F8E0;
constexpr int kPositionRole = Qt::UserRole;
// Where a door line's room is shown on its map; not the selection colour.
const QColor kDoorRoomFill(255, 255, 0);

std::string Std(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

QString LineText(const DoorEntry& e) {
    const auto digits = DoorLineDigits(e.bytes);
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

}  // namespace

DoorPane::DoorPane(Module1& m, MapperView& view, QWidget* parent) : QFrame(parent), m_(m), view_(view) {
    setObjectName(QStringLiteral("Frame1_1"));
    PlaceTw(this, 0, 0, kPaneWidthTw, kPaneHeightTw);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(kPaneColour));
    // Its captions stand on the pane's colour; its boxes keep the theme's pair.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::WindowText, ReadableTextOn(ColorFromBgr(kPaneColour)));
    setPalette(p);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);

    caption_ = new QLabel(QStringLiteral("Doors (double click for enemies)"), this);
    setAccessibleName(caption_->text());
    setAccessibleDescription(QStringLiteral("F6 shows the enemies"));
    caption_->setObjectName(QStringLiteral("Frame1Caption_1"));
    caption_->setFont(KeltFont("MS Sans Serif", 9.75, true));
    PlaceTw(caption_, 120, 30, 3600, 270);

    idBox_ = new QLabel(this);
    idBox_->setObjectName(QStringLiteral("IDbox"));
    idBox_->hide();

    BuildList(0);
    BuildList(1);
    DoorList1[0]->hide();
    BuildFields();
    BuildOptions();

    Command3 = new QPushButton(QStringLiteral("List"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, &DoorPane::ListStep);
    FigureFake1 = new QPushButton(QStringLiteral("Figure"), this);
    FigureFake1->setObjectName(QStringLiteral("FigureFake1"));
    FigureFake1->hide();
    connect(FigureFake1, &QPushButton::clicked, this, &DoorPane::FigureStep);

    Command2 = new QPushButton(QStringLiteral("Place Door"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTw(Command2, 0, kPaneHeightTw - 495, kPaneWidthTw, 495);
    connect(Command2, &QPushButton::clicked, this, &DoorPane::PlaceDoor);

    BuildMarks();
}

void DoorPane::BuildList(int index) {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("DoorList1_%1").arg(index));
    list->setFont(KeltFont("Courier", 12, true));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaceTw(list, 120, 330, 3615, 2970);
    list->setAccessibleName(index == 0 ? QStringLiteral("All door lines") : QStringLiteral("Door lines of the room"));
    // Only the left button double-clicks a line.
    list->viewport()->installEventFilter(this);
    // Enter or Space on a line opens it, as a double-click does.
    list->installEventFilter(this);
    // The Click of a line: when a line becomes the selected line.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, index] { DoorLineClicked(index); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, index, list](QListWidgetItem* item) { DoorLineDoubleClicked(index, list->row(item)); });
    DoorList1[static_cast<std::size_t>(index)] = list;
}

void DoorPane::BuildFields() {
    struct Field {
        const char *label, *tip;
        double left;
    };
    const Field fields[4] = {
        {"Room ID", "Double click rooms on the map", 120},
        {"Appear at:", "The circles are below", 1320},
        {nullptr, nullptr, 2520},
        {"Room X/Y", "Double Click the preview map", 2520},
    };
    for (int i = 0; i < 4; ++i) {
        const Field& f = fields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Door1_%1").arg(i));
        edit->setFont(KeltFont("Comic Sans MS", 12));
        edit->setMaxLength(4);
        edit->setReadOnly(i != 0);
        PlaceTw(edit, f.left, 3690, 1095, 435);
        Door1[static_cast<std::size_t>(i)] = edit;
        if (!f.label) {
            edit->hide();
            continue;
        }
        auto* label = new QLabel(QString::fromUtf8(f.label), this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setFont(KeltFont("MS Sans Serif", 9.75, true));
        label->setToolTip(QString::fromUtf8(f.tip));
        label->setBuddy(edit);  // the field is named by its label
        PlaceTw(label, f.left, 3405, 1200, 270);
        Label2[static_cast<std::size_t>(i)] = label;
    }
    // Enter in "Room ID" chooses that room, as a press on the map does.
    connect(Door1[0], &QLineEdit::returnPressed, this, [this] {
        if (const auto room = m_.roomIds.FindRoom(Std(Door1[0]->text()))) view_.ChooseRoom(room->area, room->room);
    });
    connect(Door1[1], &QLineEdit::textChanged, this, &DoorPane::AppearAtChanged);
    connect(Door1[3], &QLineEdit::textChanged, this, &DoorPane::RoomXYChanged);
}

void DoorPane::BuildOptions() {
    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    // A cross under "Appear at:", each circle on the side it stands for.
    constexpr double cx = 1740, cy = 4470, step = 330, size = 285;
    const double places[4][2] = {{cx - step, cy}, {cx + step, cy}, {cx, cy - step}, {cx, cy + step}};
    const char* const sides[4] = {"Left", "Right", "Top", "Bottom"};
    for (int k = 4; k <= 7; ++k) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("DoorOption1_%1").arg(k));
        PlaceTw(option, places[k - 4][0], places[k - 4][1], size, size);
        option->setAccessibleName(QString::fromLatin1(sides[k - 4]));
        optionGroup_->addButton(option, k);
        // Only a user's click runs the option's handling; the program's
        // selection from a loaded direction leaves that direction as it is.
        connect(option, &QRadioButton::clicked, this, [this, k] { OptionClicked(k); });
        DoorOption1[static_cast<std::size_t>(k - 4)] = option;
    }
}

void DoorPane::BuildMarks() {
    QWidget* grid = view_.PreviewGrid();
    XYPreview1 = new DoorMark(DoorMark::Shape::Square, Rgb(255, 255, 128), 3, QColor(), grid);
    XYPreview1->setObjectName(QStringLiteral("XYPreview1"));
    XYPreview1->setAccessibleName(QStringLiteral("Door room cell"));
    XYPreview1->SetSizeTw(kCellMarkTw);
    XYPreview1->PlaceAt(-1000, 0);
    DirPreview1 = new DoorMark(DoorMark::Shape::Circle, Rgb(0, 0, 255), 2, Rgb(128, 128, 255), grid);
    DirPreview1->setObjectName(QStringLiteral("DirPreview1"));
    DirPreview1->setAccessibleName(QStringLiteral("Door side"));
    DirPreview1->SetSizeTw(135);
    DirPreview1->PlaceAt(-1000, 120);
}

bool DoorPane::ReadDoorList() {
    std::vector<DoorEntry> lines;
    try {
        lines = WithImage(m_.Image, [](RomImage& img) { return kelt::ReadDoorList(img); });
    } catch (const ImageError& e) {
        ShowImageError(this, e);
        return false;
    }
    ShowDoorList(std::move(lines));
    return true;
}

void DoorPane::ShowDoorList(std::vector<DoorEntry> lines) {
    QListWidget* all = DoorList1[0];
    DoorList1[1]->clear();
    if (all->count() == static_cast<int>(lines.size()) && scanned_.size() == lines.size()) {
        // A rescan after Place Door: one line of 1942 has changed, or none,
        // so only the lines that differ are set again.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == scanned_[i]) continue;
            QListWidgetItem* item = all->item(static_cast<int>(i));
            item->setText(LineText(lines[i]));
            item->setData(kPositionRole, lines[i].position);
        }
    } else {
        // All lines inserted at once, not one insertion a line.
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(lines.size()));
        for (const DoorEntry& e : lines) texts << LineText(e);
        all->clear();
        all->addItems(texts);
        for (std::size_t i = 0; i < lines.size(); ++i)
            all->item(static_cast<int>(i))->setData(kPositionRole, lines[i].position);
    }
    scanned_ = std::move(lines);
}

void DoorPane::ShowSelectedRoom(const std::string& id) {
    selectedRoomId_ = id;
    idBox_->setText(Q(id));
}

void DoorPane::ListStep() {
    DoorList1[1]->clear();
    for (const DoorEntry& e : FilterDoorList(scanned_, Std(Door1[0]->text()))) {
        auto* item = new QListWidgetItem(LineText(e));
        item->setData(kPositionRole, e.position);
        DoorList1[1]->addItem(item);
    }
}

void DoorPane::DoorLineClicked(int list) {
    const auto selected = DoorList1[static_cast<std::size_t>(list)]->selectedItems();
    if (selected.isEmpty()) return;
    const std::string id = Std(selected.first()->text().left(4));
    ShowSelectedRoom(id);
    const auto room = m_.roomIds.FindRoom(id);
    if (!room) {
        view_.ResetRoomColours();
        return;
    }
    view_.ShowArea(room->area);
    view_.SetRoomFill(room->area, room->room, kDoorRoomFill);
    view_.ShowRoomPreview(room->area, room->room);
}

void DoorPane::DoorLineDoubleClicked(int list, int row) {
    const QListWidgetItem* item = DoorList1[static_cast<std::size_t>(list)]->item(row);
    if (!item) return;
    const DoorFieldTexts fields = SplitDoorLine(Std(item->text()));
    TellDropped();
    for (QLineEdit* f : Door1) f->setText(QString());
    for (std::size_t i = 0; i < fields.size(); ++i) Door1[i]->setText(Q(fields[i]));
    // Where the line was read is where Place Door writes; no line read from 0.
    const int position = item->data(kPositionRole).toInt();
    linePosition_ = position > 0 ? std::optional<std::int32_t>(position) : std::nullopt;
    lineShown_.Clear();
    for (const DoorEntry& e : scanned_)
        if (linePosition_ && e.position == *linePosition_) lineShown_.Remember(e.position - 1, e.bytes);
    loadedFields_ = LoadedDoorFields{fields[1], fields[2], fields[3]};
    shownFields_ = FieldTexts();
}

DoorFieldTexts DoorPane::FieldTexts() const {
    DoorFieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = Std(Door1[i]->text());
    return texts;
}

void DoorPane::TellDropped() {
    // Fields edited and not placed are lost to the next line loaded; the
    // status line names them rather than let them go unseen.
    if (!shownFields_ || !linePosition_) return;
    const DoorFieldTexts now = FieldTexts();
    if (now == *shownFields_) return;
    StatusLine::Post(this, QStringLiteral("Door line at offset %1 (0x%2) was not placed: its edited fields %3 %4 %5 %6 "
                                          "were dropped")
                               .arg(*linePosition_)
                               .arg(*linePosition_, 0, 16)
                               .arg(Q(now[0]), Q(now[1]), Q(now[2]), Q(now[3])));
}

void DoorPane::AppearAtChanged() {
    if (const auto option = DirectionOption(Std(Door1[1]->text()))) {
        DoorOption1[static_cast<std::size_t>(*option - 4)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; clearing all needs it off.
    optionGroup_->setExclusive(false);
    for (QRadioButton* o : DoorOption1) o->setChecked(false);
    optionGroup_->setExclusive(true);
}

int DoorPane::SelectedOption() const { return std::max(0, optionGroup_->checkedId()); }

void DoorPane::RoomXYChanged() {
    const int selected = SelectedOption();
    const DoorMarks marks =
        DoorMarkPlaces(RoomCellOf(Std(Door1[3]->text())), selected ? std::optional<int>(selected) : std::nullopt);
    XYPreview1->PlaceAt(marks.cellLeft, marks.cellTop);
    DirPreview1->PlaceAt(marks.sideLeft, marks.sideTop);
}

void DoorPane::OptionClicked(int k) { Door1[1]->setText(Q(AppearAtForOption(Std(Door1[1]->text()), k))); }

void DoorPane::OnMapDoubleClicked() {
    Door1[0]->setText(Q(selectedRoomId_));
    const double outOfSight = -XYPreview1->SizeTw();
    XYPreview1->PlaceAt(outOfSight, XYPreview1->TopTw());
    DirPreview1->PlaceAt(outOfSight, DirPreview1->TopTw());
    ListStep();
}

void DoorPane::OnPreviewDoubleClicked() {
    Door1[3]->setText(Q(RoomXYFromPreview(Std(view_.PreviewText(0)), Std(view_.PreviewText(1)))));
}

void DoorPane::FigureStep() {
    Door1[2]->setText(
        Q(FigureDoorCap(Std(Door1[1]->text()), Std(Door1[2]->text()), Std(Door1[3]->text()), loadedFields_)));
}

void DoorPane::PlaceDoor() {
    const std::optional<std::int32_t> position = linePosition_;
    if (!position) {
        ShowMessage(this, QStringLiteral("Double-click a door line first: Place Door writes the door back "
                                         "where that line was read. Nothing was written."));
        return;
    }
    FigureStep();
    DoorFieldTexts fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = Std(Door1[i]->text());
    switch (CheckDoorFields(fields)) {
        case DoorFieldProblem::ShortRoomId:
            ShowMessage(this, QStringLiteral("The Room ID must have four hex digits. Nothing was written."));
            return;
        case DoorFieldProblem::ShortField:
            ShowMessage(this, QStringLiteral("Every door field must have four hex digits. Nothing was written."));
            return;
        case DoorFieldProblem::None:
            break;
    }
    ActionRunner& runner = m_.Runner;
    // The line came from the file as it was at its scan: another program's
    // change of its bytes since is only written over when the user says so.
    switch (runner.AskIfChanged(this, m_.Image, lineShown_, QStringLiteral("door line"))) {
        case ActionRunner::Answer::Failed:
            return;
        case ActionRunner::Answer::Reload:
            if (ReadDoorList()) ShowLineAgain();
            return;
        case ActionRunner::Answer::Unchanged:
        case ActionRunner::Answer::WriteMine:
            break;
    }
    const std::string name = DoorStepName(scanned_, *position);
    const DoorBytes bytes = DoorBytesOf(fields);
    // The write and the rescan in one opening: the scan reads what the
    // write leaves, and both reach the file together or not at all.
    std::vector<DoorEntry> lines;
    if (!runner.RunPlan(this, m_.Image, [&](RomImage& img) {
            img.NameStep(name);
            WriteDoorLine(img, *position, bytes);
            lines = kelt::ReadDoorList(img);
        }))
        return;
    lineShown_.Clear();
    lineShown_.Remember(*position - 1, bytes);
    loadedFields_ = LoadedDoorFields{fields[1], fields[2], fields[3]};  // the line as the file now holds it
    shownFields_ = FieldTexts();
    ShowDoorList(std::move(lines));
    StatusLine::Post(this, QStringLiteral("%1 written to %2 (at offset %3, 0x%4)")
                               .arg(QString::fromStdString(name), WindowFileName(this))
                               .arg(*position)
                               .arg(*position, 0, 16));
}

void DoorPane::ShowLineAgain() {
    if (!linePosition_) return;
    for (const DoorEntry& e : scanned_) {
        if (e.position != *linePosition_) continue;
        const DoorFieldTexts fields = SplitDoorLine(DoorLineText(e.bytes));
        for (std::size_t i = 0; i < fields.size(); ++i) Door1[i]->setText(Q(fields[i]));
        lineShown_.Clear();
        lineShown_.Remember(e.position - 1, e.bytes);
        loadedFields_ = LoadedDoorFields{fields[1], fields[2], fields[3]};
        return;
    }
}

void DoorPane::ImageRewritten() {
    // Undo and redo are the program's own writes: the list, and the line
    // opened, show the file as it is now.
    if (!scanned_.empty() && ReadDoorList()) ShowLineAgain();
}

void DoorPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double-clicks that a control passed on (labels, empty list space) are
    // that control's, not the pane's; the caption belongs to the pane.
    if (QWidget* child = childAt(event->position().toPoint()); child && child != caption_) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) emit paneDoubleClicked();
}

bool DoorPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
        for (int i = 0; i < static_cast<int>(DoorList1.size()); ++i)
            if (watched == DoorList1[static_cast<std::size_t>(i)] &&
                DoorList1[static_cast<std::size_t>(i)]->currentItem()) {
                DoorLineDoubleClicked(i, DoorList1[static_cast<std::size_t>(i)]->currentRow());
                return true;
            }
        return false;
    }
    // A list line's double-click with another button than the left is eaten:
    // the first press has already selected the line.
    return event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
}

}  // namespace kelt
