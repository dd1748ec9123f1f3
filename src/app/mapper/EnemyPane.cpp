#include "mapper/EnemyPane.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "mapper/RowGroupKeys.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

constexpr std::uint32_t kPaneBackground = 0x00D6EDF8;
constexpr double kRowTop = 480, kRowHeight = 285, kHeadingTop = 240;
constexpr double kLabelLeft = 120, kLabelWidth = 255;

struct ColumnLayout {
    const char* name;
    const char* heading;
    const char* tooltip;
    double left, width;
    int maxLength;
};
// In the order of PopulationColumn.
constexpr ColumnLayout kColumns[kPopulationColumns] = {
    {"TextX", "X-axis", "0 = LEFT", 375, 675, 4},        {"TextY", "Y-axis", "0 = TOP", 1080, 675, 4},
    {"TextSpecies", "Species", "0 = TOP", 1830, 675, 4}, {"TextSpeed", "Speed", "0 = TOP", 2535, 675, 4},
    {"TextPropX", "Prop-X", "0 = TOP", 3255, 435, 2},
};

QString Indexed(const char* name, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i); }

// "Row 3 X-axis": what a screen reader says of a box, its row and its column.
void NameBox(QLineEdit* box, int row, int column) {
    box->setAccessibleName(QStringLiteral("Row %1 %2").arg(row).arg(QLatin1String(kColumns[column].heading)));
}

// Setting a box's text repaints it even when the text is the same.
void ShowText(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

// A run-time copy of a row-0 control: same size, font, colours, one row lower.
template <typename W>
W* CopyBelow(W* model, W* above, const QString& name) {
    auto* w = new W(model->parentWidget());
    w->setObjectName(name);
    w->resize(model->size());
    w->setFont(model->font());
    w->setPalette(model->palette());
    w->setAutoFillBackground(model->autoFillBackground());
    w->move(above->x(), above->y() + above->height());
    return w;
}

}  // namespace

EnemyPane::EnemyPane(QWidget* parent) : QGroupBox(QStringLiteral("Enemies (double click for doors)"), parent) {
    setObjectName(QStringLiteral("Frame1_0"));
    setAccessibleDescription(QStringLiteral("F6 shows the doors"));
    setFont(KeltFont("MS Sans Serif", 9.75, true));
    SetBackground(this, ColorFromBgr(kPaneBackground));
    const QFont plain = KeltFont("MS Sans Serif", 8.25);

    for (int c = 0; c < kPopulationColumns; ++c) {
        const ColumnLayout& col = kColumns[c];
        auto* heading = new QLabel(QString::fromLatin1(col.heading), this);
        heading->setObjectName(Indexed("Label1", c));
        heading->setToolTip(QString::fromLatin1(col.tooltip));
        heading->setFont(plain);
        // The last heading may use the room up to the pane's edge.
        PlaceTw(heading, col.left, kHeadingTop, c + 1 == kPopulationColumns ? 570 : col.width, 240);
        Label1[static_cast<std::size_t>(c)] = heading;

        auto* box = new QLineEdit(this);
        box->setObjectName(Indexed(col.name, 0));
        box->setFont(plain);
        box->setMaxLength(col.maxLength);
        SetBackground(box, ColorFromBgr(kEndedRowColour));
        PlaceTw(box, col.left, kRowTop, col.width, kRowHeight);
        NameBox(box, 0, c);
        columns_[static_cast<std::size_t>(c)].push_back(box);
    }
    auto* number = new QLabel(QStringLiteral("0"), this);
    number->setObjectName(Indexed("LabelNumber", 0));
    number->setFont(plain);
    PlaceTw(number, kLabelLeft, kRowTop, kLabelWidth, kRowHeight);
    LabelNumber.push_back(number);

    Command1 = new QPushButton(QStringLiteral("Place Enemies"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(plain);
    PlaceTw(Command1, 20, 6360, 3795, 300);
    connect(Command1, &QPushButton::clicked, this, &EnemyPane::placeEnemies);
}

void EnemyPane::MakeRows() {
    for (int i = RowCount(); i < kPopulationRows; ++i) {
        auto* number = CopyBelow(LabelNumber[0], LabelNumber[i - 1], Indexed("LabelNumber", i));
        number->setText(QString::number(i));
        number->show();
        LabelNumber.push_back(number);
        for (int c = 0; c < kPopulationColumns; ++c) {
            auto& column = columns_[static_cast<std::size_t>(c)];
            auto* box = CopyBelow(column[0], column[i - 1], Indexed(kColumns[c].name, i));
            box->setMaxLength(column[0]->maxLength());
            NameBox(box, i, c);
            box->show();
            column.push_back(box);
        }
    }
    // Tab goes along each row and down the rows, then to "Place Enemies".
    QWidget* previous = nullptr;
    for (int i = 0; i < RowCount(); ++i)
        for (int c = 0; c < kPopulationColumns; ++c) {
            QWidget* box = Box(static_cast<PopulationColumn>(c), i);
            if (previous) setTabOrder(previous, box);
            previous = box;
        }
    setTabOrder(previous, Command1);
    // Tab does not walk the 100 boxes one by one: the rows are one stop, and
    // the arrows move inside them.
    if (!findChild<RowGroupKeys*>())
        new RowGroupKeys(
            this, [this](int c, int r) { return Box(static_cast<PopulationColumn>(c), r); }, kPopulationColumns,
            RowCount());
}

QLineEdit* EnemyPane::Box(PopulationColumn column, int row) const {
    return columns_[static_cast<std::size_t>(column)].at(row);
}

PopulationTexts EnemyPane::Texts() const {
    PopulationTexts rows;
    for (int i = 0; i < kPopulationRows; ++i)
        for (int c = 0; c < kPopulationColumns; ++c)
            rows[static_cast<std::size_t>(i)].text[static_cast<std::size_t>(c)] =
                Box(static_cast<PopulationColumn>(c), i)->text().toStdString();
    return rows;
}

void EnemyPane::ShowPopulation(const PopulationView& view) {
    for (int i = 0; i < RowCount(); ++i) {
        const EnemyRowText row = RowText(view.rows[static_cast<std::size_t>(i)]);
        for (int c = 0; c < kPopulationColumns; ++c)
            ShowText(Box(static_cast<PopulationColumn>(c), i),
                     QString::fromStdString(row.text[static_cast<std::size_t>(c)]));
        for (int c = 0; c < kPopulationColumns; ++c) {
            const std::uint32_t colour = view.Live(i) ? kLiveRowColours[static_cast<std::size_t>(c)] : kEndedRowColour;
            SetBackground(Box(static_cast<PopulationColumn>(c), i), ColorFromBgr(colour));
        }
        // From the end mark on the rows show what follows the list, often
        // the next room's list: "Place Enemies" never writes there, so they
        // take no typing. A list shrinks by an end mark typed in a live row.
        for (int c = 0; c < kPopulationColumns; ++c)
            Box(static_cast<PopulationColumn>(c), i)->setReadOnly(!view.Live(i));
    }
}

void EnemyPane::EmptyTexts() {
    for (int i = 0; i < RowCount(); ++i)
        for (int c = 0; c < kPopulationColumns; ++c) ShowText(Box(static_cast<PopulationColumn>(c), i), QString());
}

void EnemyPane::ShowNoRoom() {
    for (int i = 0; i < RowCount(); ++i) {
        for (int c = 0; c < kPopulationColumns; ++c) ShowText(Box(static_cast<PopulationColumn>(c), i), QString());
        for (int c = 0; c < kPopulationColumns; ++c)
            SetBackground(Box(static_cast<PopulationColumn>(c), i), ColorFromBgr(kEndedRowColour));
    }
}

void EnemyPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the pane itself flips, and only with the left button; a
    // double-click on a control in it does not.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) emit paneDoubleClicked();
}

}  // namespace kelt
