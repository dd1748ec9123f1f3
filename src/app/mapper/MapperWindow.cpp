#include "mapper/MapperWindow.hpp"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include "core/image/RomImage.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "mapper/AreaMapBox.hpp"
#include "mapper/DoorPane.hpp"
#include "mapper/EnemyPane.hpp"
#include "mapper/HexKeyPreview.hpp"
#include "core/mapper/Population.hpp"
#include "mapper/PreviewGrid.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomNavigation.hpp"
#include "core/image/HexText.hpp"
#include "core/mapper/MapperStepNames.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/MainMenu.hpp"
#include "shell/Messages.hpp"
#include "shell/FocusMark.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

// The layout's outer 10875 x 6720 would cut "Place Enemies" (6360 + 300) at
// the bottom; the inside is sized so every control shows, and so that the
// tallest room preview (Brinstar 4, 3045 twips from the preview's top at
// 3720) ends inside the window, where its lower edge can be double-clicked.
constexpr double kClientWidthTw = 10860, kClientHeightTw = 6660;
constexpr double kMapLeft = 3840, kMapTop = 360, kMapWidth = 7020, kMapHeight = 3350;
constexpr double kPreviewLeft = 6285, kPreviewTop = 3720;
constexpr std::uint32_t kCheckBackground = 0x00C89696;
constexpr int kEnemyOutlineTw = 20;
// The bar above the client area, as a menu bar would be.
constexpr double kBarHeightTw = 390;

}  // namespace

MapperWindow::MapperWindow(Module1& m, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_(m) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetWindowFile(this, m_.Image.Path());
    setWindowTitle(TitleWithFile(this, QStringLiteral("Enemy/Door Mapper")));
    const int clientHeight = std::max(Px(kClientHeightTw), Px(kPreviewTop) + Px(TallestRoomPreview(m_.PreviewScale)));
    setFixedSize(Px(kClientWidthTw), Px(kBarHeightTw) + clientHeight);
    setFont(KeltFont("MS Sans Serif", 8.25));  // the controls' face unless they name another

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("StateBar"));
    bar->setGeometry(0, 0, Px(kClientWidthTw), Px(kBarHeightTw));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(Px(60), 0, Px(60), 0);
    auto* stateLabel = new QLabel(QStringLiteral("&State:"), bar);
    State = new QComboBox(bar);
    State->setObjectName(QStringLiteral("State"));
    State->setAccessibleName(QStringLiteral("State"));
    State->setAccessibleDescription(QStringLiteral("The room state whose enemy list the rows show"));
    State->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    State->setEnabled(false);
    stateLabel->setBuddy(State);
    RoomStatus = new QLabel(bar);
    RoomStatus->setObjectName(QStringLiteral("RoomStatus"));
    RoomStatus->setAccessibleName(QStringLiteral("Room list status"));
    RoomStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    barLayout->addWidget(stateLabel);
    barLayout->addWidget(State);
    barLayout->addWidget(RoomStatus, 1);
    connect(State, qOverload<int>(&QComboBox::activated), this, &MapperWindow::StateChosen);

    // Every place and size of the client area is as laid out, from its own corner.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setGeometry(0, Px(kBarHeightTw), Px(kClientWidthTw), clientHeight);

    enemies_ = new EnemyPane(client_);
    PlaceTw(enemies_, 0, 0, 3855, 6735);
    connect(enemies_, &EnemyPane::paneDoubleClicked, this, [this] { FlipPanes(enemies_); });
    connect(enemies_, &EnemyPane::placeEnemies, this, &MapperWindow::WritePopulation);

    Check1 = new QPushButton(QStringLiteral("Map Highlight"), client_);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setCheckable(true);
    Check1->setChecked(true);
    SetBackground(Check1, ColorFromBgr(kCheckBackground));
    PlaceTw(Check1, kMapLeft, 0, 7035, 350);
    connect(Check1, &QPushButton::clicked, this, &MapperWindow::MapHighlightClicked);

    for (int a = kAreaCount - 1; a >= 0; --a) {  // area 0 ends up in front
        auto* map = new AreaMapBox(a, client_);
        PlaceTw(map, kMapLeft, kMapTop, kMapWidth, kMapHeight);
        connect(map, &AreaMapBox::pressed, this, &MapperWindow::SelectRoomAt);
        connect(map, &AreaMapBox::doubleClicked, this, [this] { doors_->OnMapDoubleClicked(); });
        EnemyMapper[static_cast<std::size_t>(a)] = map;
    }
    OnlyFrontMapTakesTab(0);
    for (int a = 0; a < kAreaCount; ++a) {
        auto* option = new QRadioButton(
            QString::fromUtf8(Area(a).caption.data(), static_cast<int>(Area(a).caption.size())), client_);
        option->setObjectName(QStringLiteral("WhichMap_%1").arg(a));
        PlaceTw(option, 3900, 3720 + 240 * a, a < 2 ? 1200 : 1320, 255);
        connect(option, &QRadioButton::clicked, this, [this, a] { ShowArea(a); });
        WhichMap[static_cast<std::size_t>(a)] = option;
    }
    WhichMap[0]->setChecked(true);

    for (int i = 0; i < 2; ++i) {
        auto* text = new QLineEdit(client_);
        text->setObjectName(QStringLiteral("PreviewGridText1_%1").arg(i));
        text->setReadOnly(true);
        text->setAccessibleName(i == 0 ? QStringLiteral("Preview X") : QStringLiteral("Preview Y"));
        PlaceTw(text, 5280, 3720 + 270 * i, 1000, 285);
        PreviewGridText1[static_cast<std::size_t>(i)] = text;
    }
    PreviewGrid1 = new kelt::PreviewGrid(client_);
    PlaceTw(PreviewGrid1, kPreviewLeft, kPreviewTop, 735, 375);
    connect(PreviewGrid1, &PreviewGrid::pressed, this, &MapperWindow::ShowPreviewPoint);
    connect(PreviewGrid1, &PreviewGrid::leftDragged, this, &MapperWindow::ShowPreviewPoint);
    connect(PreviewGrid1, &PreviewGrid::doubleClicked, this, [this] { doors_->OnPreviewDoubleClicked(); });

    // Frame1(1): made after the preview, whose children its door marks are.
    doors_ = new DoorPane(m_, *this, client_);
    PlaceTw(doors_, 0, 0, 3855, 6735);
    connect(doors_, &DoorPane::paneDoubleClicked, this, [this] { FlipPanes(doors_); });
    enemies_->raise();
    doors_->hide();
    // The keyboard's way from pane to pane, which otherwise takes a double-click.
    auto* flip = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(flip, &QShortcut::activated, this,
            [this] { FlipPanes(enemies_->isVisible() ? static_cast<QWidget*>(enemies_) : doors_); });
    new StatusLine(this, Px(kBarHeightTw) + clientHeight);
    AddUndoKeys(this, m_.Image, m_.Runner);
    connect(&m_.Runner, &ActionRunner::imageRewritten, this, &MapperWindow::ImageRewritten);
    FocusMark::Install(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Load();
}

void MapperWindow::Load() {
    for (AreaMapBox* map : EnemyMapper) map->SetOpaqueFill(true);
    enemies_->MakeRows();
    // Once every row exists: the key filter goes on the boxes themselves.
    new HexKeyPreview(this);
    doors_->ReadDoorList();
}

void MapperWindow::FlipPanes(QWidget* pane) {
    // The pane sent to the back is hidden as well, so that neither Tab nor a
    // screen reader goes into controls that cannot be seen.
    QWidget* other = pane == enemies_ ? static_cast<QWidget*>(doors_) : enemies_;
    const bool focusInPane = focusWidget() && pane->isAncestorOf(focusWidget());
    pane->lower();
    other->show();
    pane->hide();
    if (!focusInPane) return;
    // The keyboard follows into the pane now in front.
    for (QWidget* w = other->nextInFocusChain(); w != other; w = w->nextInFocusChain())
        if (other->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
}

void MapperWindow::ResetRoomColours() {
    const QColor base = ColorFromBgr(m_.RoomBaseColor);
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) SetRoomFill(a, r, base);
}

void MapperWindow::SetRoomFill(int area, int room, const QColor& colour) {
    EnemyMapper.at(static_cast<std::size_t>(area))->SetRoomFill(room, colour);
}

QColor MapperWindow::RoomFill(int area, int room) const {
    return EnemyMapper.at(static_cast<std::size_t>(area))->RoomFill(room);
}

bool MapperWindow::RoomVisible(int area, int room) const {
    return EnemyMapper.at(static_cast<std::size_t>(area))->RoomVisible(room);
}

void MapperWindow::OnlyFrontMapTakesTab(int front) {
    // The maps lie one over another: Tab stops only at the one in front,
    // never at a map the window does not show.
    for (int a = 0; a < kAreaCount; ++a)
        EnemyMapper.at(static_cast<std::size_t>(a))->setFocusPolicy(a == front ? Qt::StrongFocus : Qt::ClickFocus);
}

void MapperWindow::ShowArea(int area) {
    ResetRoomColours();
    EnemyMapper.at(static_cast<std::size_t>(area))->raise();
    OnlyFrontMapTakesTab(area);
    enemies_->EmptyTexts();
    rowsHoldPopulation_ = false;
    ClearStates();
}

void MapperWindow::ClearStates() {
    State->clear();
    State->setEnabled(false);
    RoomStatus->clear();
    RoomStatus->setToolTip(QString());
    shownState_ = -1;
}

QString MapperWindow::RoomNotice() const { return RoomStatus->text(); }

void MapperWindow::MapHighlightClicked() {
    for (AreaMapBox* map : EnemyMapper) map->SetRoomsVisible(Check1->isChecked());
}

void MapperWindow::ShowRoomPreview(int area, int room) {
    const RoomShape& r = RoomShapeTable(area)[static_cast<std::size_t>(room)];
    const PreviewSize size = RoomPreviewSize(area, room, m_.PreviewScale);
    PreviewGrid1->PaintPicture(EnemyMapper.at(static_cast<std::size_t>(area))->Picture(),
                               QRectF(r.left, r.top, r.width, r.height), size.width, size.height);
}

QWidget* MapperWindow::PreviewGrid() { return PreviewGrid1; }

QString MapperWindow::PreviewText(int index) const {
    return PreviewGridText1.at(static_cast<std::size_t>(index))->text();
}

void MapperWindow::ChooseRoom(int area, int room) {
    const auto at = PointChoosing(area, room);
    if (!at) return;
    WhichMap.at(static_cast<std::size_t>(area))->setChecked(true);
    ShowArea(area);
    SelectRoomAt(area, at->x, at->y);
}

void MapperWindow::ShowPreviewPoint(float x, float y) {
    PreviewGridText1[0]->setText(QString::fromStdString(PreviewPointText('X', x)));
    PreviewGridText1[1]->setText(QString::fromStdString(PreviewPointText('Y', y)));
}

void MapperWindow::SelectRoomAt(int area, float x, float y) {
    m_.CurrentPopulationOffset = 0;
    ResetRoomColours();
    const std::optional<int> room = FindRoomAt(area, x, y);
    if (!room) {
        enemies_->ShowNoRoom();
        rowsHoldPopulation_ = false;
        room_.reset();
        ClearStates();
        m_.CurrentPopulationOffset = 0;
        return;
    }
    SetRoomFill(area, *room, ColorFromBgr(m_.RoomHighlightColor));
    ShowRoomPreview(area, *room);
    doors_->ShowSelectedRoom(m_.roomIds.Lookup(area, *room));
    room_ = RoomRef{area, *room};
    ReadPopulation(std::nullopt);
}

bool MapperWindow::ReadPopulation(std::optional<int> state) {
    if (!room_) return false;
    RoomListRead list;
    try {
        const RoomRef room = *room_;
        list = WithImage(m_.Image,
                         [&](RomImage& image) { return ReadRoomList(image, m_.roomIds, room.area, room.room, state); });
    } catch (const ImageError& e) {
        // The rows keep what they showed but no longer belong to a room.
        rowsHoldPopulation_ = false;
        m_.CurrentPopulationOffset = 0;
        ShowImageError(this, e);
        return false;
    }
    ShowList(list);
    return true;
}

void MapperWindow::ShowList(const RoomListRead& list) {
    State->clear();
    if (list.FromHeader()) {
        for (const RoomState& s : list.read.header->states) State->addItem(QString::fromStdString(StateName(s)));
        State->setCurrentIndex(list.state);
    }
    State->setEnabled(State->count() > 1);
    shownState_ = list.state;
    RoomStatus->setText(QString::fromStdString(RoomListNotice(list)));
    RoomStatus->setToolTip(RoomStatus->text());
    enemies_->ShowPopulation(list.view);
    for (const EnemyBox& box : EnemyBoxes(list.view)) PreviewGrid1->DrawOutline(box.x, box.y, kEnemyOutlineTw);
    m_.CurrentPopulationOffset = list.population;
    rowsHoldPopulation_ = true;
    shownRows_ = enemies_->Texts();
}

void MapperWindow::StateChosen(int index) {
    if (!room_ || index == shownState_ || !rowsHoldPopulation_) return;
    // The outlines of the state shown before go with a fresh picture.
    ShowRoomPreview(room_->area, room_->room);
    ReadPopulation(index);
}

void MapperWindow::WritePopulation() {
    const std::int32_t p = m_.CurrentPopulationOffset;
    if (p == 0 || !rowsHoldPopulation_) return;
    if (enemies_->Box(ColumnX, 0)->text().isEmpty()) return;
    const PopulationTexts texts = enemies_->Texts();
    const PopulationRowMask edited = ChangedRows(shownRows_, texts);
    const PopulationRows rows = PopulationRowsOf(texts);
    const std::string name =
        EnemiesStepName(room_ ? m_.roomIds.Lookup(room_->area, room_->room) : HexDigits(std::int64_t{p}),
                        State->count() > 1 && shownState_ >= 0 ? State->itemText(shownState_).toStdString() : "");
    bool changedOnDisk = false;
    if (!m_.Runner.RunPlan(this, m_.Image, [&](RomImage& image) {
            // Another program changed the rows since they were read: only
            // the rows the user edited go back, never one merely shown. A
            // change of other bytes or of the file's time does not count.
            const PopulationRowMask changed =
                ChangedRows(shownRows_, PopulationTextsOf(kelt::ReadPopulation(image, p).rows));
            changedOnDisk = std::find(changed.begin(), changed.end(), true) != changed.end();
            image.NameStep(name);
            kelt::WritePopulation(image, p, rows, changedOnDisk ? &edited : nullptr);
        }))
        return;
    shownRows_ = enemies_->Texts();
    StatusLine::Post(this, QStringLiteral("%1 written to %2 (population at offset %3, 0x%4)")
                               .arg(QString::fromStdString(name), WindowFileName(this))
                               .arg(p)
                               .arg(p, 0, 16));
    if (!changedOnDisk) return;
    // Show the file as it is now, the other program's rows included.
    if (ReadPopulation(shownState_ >= 0 ? std::optional<int>(shownState_) : std::nullopt))
        ShowChangedOnDisk(this, m_.Image.Path());
}

void MapperWindow::ImageRewritten() {
    // Undo and redo are the program's own writes: the rows and the door
    // list show the file as it is now, without a question.
    if (rowsHoldPopulation_) ReadPopulation(shownState_ >= 0 ? std::optional<int>(shownState_) : std::nullopt);
    doors_->ImageRewritten();
}

}  // namespace kelt
