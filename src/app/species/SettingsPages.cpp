/*
 * Builds two page frames on the window, each with a Set Properties button that emits setProperties
 * with its page number. Three group boxes go onto those pages, then one Stats line edit per box
 * definition and one caption per label definition. kPlaces gives each box's group, row and timer
 * half; kGroups gives each group's page and rectangle. Once the captions exist, NameBoxes names
 * the boxes for screen readers and OrderTabs sets each page's Tab order. Editing a box that
 * EnergyLabelOf maps to a caption rebuilds that caption's tooltip.
 */
#include "species/SettingsPages.hpp"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "shell/Twips.hpp"
#include "core/boxtext/EditorBoxText.hpp"
#include "species/TypingFilter.hpp"

namespace kelt {
namespace {

// All in twips: rows are 360 apart, boxes 315 tall, a plain box 735 wide and each half of a timer
// pair 375 wide.
constexpr double kRowHeight = 360;
constexpr double kBoxHeight = 315;
constexpr double kWideBox = 735;
constexpr double kTimerBox = 375;

struct Group {
    int page;
    const char* caption;
    double left, top, width, height;
};
// Frame2(0..2).
constexpr std::array<Group, 3> kGroups = {{
    {0, "Start-Up", 120, 120, 3255, 1395},
    {1, "Pick-Up", 120, 120, 3255, 2115},
    {0, "Timers && Fake Enemies", 120, 1635, 3255, 1395},
}};

// Where each Stats box stands: its group, its row in the group, and whether
// it is the right box of a timer pair.
struct Place {
    // group indexes kGroups, whose page field decides which frame the box lands on; row counts
    // within that group.
    int group, row;
    bool timer, right;
};
// Indexed by Stats box number; a timer's two boxes share group and row and differ only in right.
constexpr std::array<Place, kStatsBoxCount> kPlaces = {{
    {0, 0, false, false},  // Stats(0) energy
    {0, 1, false, false},  // Stats(1) super missiles
    {0, 2, false, false},  // Stats(2) power bombs
    {2, 0, true, false},   // Stats(3) Ceres minutes
    {2, 0, true, true},    // Stats(4) Ceres seconds
    {2, 1, true, false},   // Stats(5) Zebes minutes
    {2, 1, true, true},    // Stats(6) Zebes seconds
    {1, 0, false, false},  // Stats(7) energy pick-up
    {1, 2, false, false},  // Stats(8) missile
    {1, 3, false, false},  // Stats(9) super missile
    {1, 4, false, false},  // Stats(10) power bombs
    {1, 1, false, false},  // Stats(11) small energy
    {2, 2, false, false},  // Stats(12) fake Ridley hits
}};

// Row 0 sits 300 twips below its group's top, under the caption; row 2 is at 300 + 2 * 360 = 1020.
double RowTop(int row) { return 300 + row * kRowHeight; }

}  // namespace

SettingsPages::SettingsPages(QWidget* window) : QObject(window) {
    for (int p = 0; p < 2; ++p) {
        auto* page = new QFrame(window);
        // Pages are named Frame1_9 and Frame1_10.
        page->setObjectName(QStringLiteral("Frame1_%1").arg(9 + p));
        page->setAutoFillBackground(true);
        // Both pages cover the same rectangle; the filled background lets the page on top hide the
        // other.
        PlaceTw(page, 0, 0, 3495, 4095);
        pages_[static_cast<std::size_t>(p)] = page;

        auto* button = new QPushButton(QStringLiteral("Set Properties"), page);
        button->setObjectName(QStringLiteral("Command5_%1").arg(p));
        PlaceTw(button, 120, 3480, 3255, 435);
        connect(button, &QPushButton::clicked, this, [this, p] { emit setProperties(p); });
        command5_[static_cast<std::size_t>(p)] = button;
    }
    for (int g = 0; g < 3; ++g) {
        const Group& d = kGroups[static_cast<std::size_t>(g)];
        auto* group = new QGroupBox(QString::fromLatin1(d.caption), pages_[static_cast<std::size_t>(d.page)]);
        group->setObjectName(QStringLiteral("Frame2_%1").arg(g));
        PlaceTw(group, d.left, d.top, d.width, d.height);
        Frame2[static_cast<std::size_t>(g)] = group;
    }
    for (int i = 0; i < kStatsBoxCount; ++i) {
        const StatsBox& def = StatsBoxes()[static_cast<std::size_t>(i)];
        const Place& at = kPlaces[static_cast<std::size_t>(i)];
        // Parented to its group box, so the twip places below are measured from the group's
        // corner.
        auto* box = new QLineEdit(Frame2[static_cast<std::size_t>(at.group)]);
        box->setObjectName(QStringLiteral("Stats_%1").arg(i));
        box->setFont(KeltFont("Courier", 9.75));
        box->setToolTip(QString::fromLatin1(def.tooltip.data(), static_cast<qsizetype>(def.tooltip.size())));
        // A timer's right box starts after the left box and a 60-twip gap: 240 + 375 + 60 = 675.
        const double left = at.timer && at.right ? 240 + kTimerBox + 60 : 240;
        PlaceTw(box, left, RowTop(at.row), at.timer ? kTimerBox : kWideBox, kBoxHeight);
        TypingFilter::Install(box, def.maxLength, false);
        connect(box, &QLineEdit::textChanged, this, [this, i] { Stats_Change(i); });
        stats_[static_cast<std::size_t>(i)] = box;
    }
    for (int l = 0; l < kStatsLabelCount; ++l) {
        const StatsLabel& def = StatsLabels()[static_cast<std::size_t>(l)];
        const Place& at = kPlaces[static_cast<std::size_t>(def.box)];
        auto* label = new QLabel(QString::fromLatin1(def.caption.data(), static_cast<qsizetype>(def.caption.size())),
                                 Frame2[static_cast<std::size_t>(at.group)]);
        label->setObjectName(QStringLiteral("Label3_%1").arg(l));
        label->setToolTip(QString::fromLatin1(def.tooltip.data(), static_cast<qsizetype>(def.tooltip.size())));
        // Every caption starts past a wide box, at 240 + 735 + 120 = 1095 twips, which also clears
        // a timer pair ending at 675 + 375 = 1050.
        PlaceTw(label, 240 + kWideBox + 120, RowTop(at.row), 1800, kBoxHeight);
        label3_[static_cast<std::size_t>(l)] = label;
        // stats_ is already filled here, since all boxes are built before any caption.
        NameBoxes(label, def.box);
    }
    OrderTabs();
}

void SettingsPages::NameBoxes(QLabel* label, int box) {
    const Place& at = kPlaces[static_cast<std::size_t>(box)];
    // A plain box becomes its caption's buddy, so the caption names it.
    if (!at.timer) {
        label->setBuddy(stats_[static_cast<std::size_t>(box)]);
        return;
    }
    // One caption for a timer's two boxes: the left one holds its minutes,
    // the right one its seconds.
    for (int i = 0; i < kStatsBoxCount; ++i) {
        const Place& other = kPlaces[static_cast<std::size_t>(i)];
        // Both halves of the timer match group and row, so each gets the caption's text followed
        // by minutes or seconds, decided by its right flag.
        if (other.group == at.group && other.row == at.row)
            stats_[static_cast<std::size_t>(i)]->setAccessibleName(
                label->text() + (other.right ? QStringLiteral(" seconds") : QStringLiteral(" minutes")));
    }
}

void SettingsPages::OrderTabs() {
    // Each page from its top row down, left box before right, then its button.
    for (int p = 0; p < 2; ++p) {
        std::vector<int> order;
        // Only boxes whose group sits on page p enter its order.
        for (int i = 0; i < kStatsBoxCount; ++i)
            if (kGroups[static_cast<std::size_t>(kPlaces[static_cast<std::size_t>(i)].group)].page == p)
                order.push_back(i);
        std::sort(order.begin(), order.end(), [](int a, int b) {
            const Place &pa = kPlaces[static_cast<std::size_t>(a)], &pb = kPlaces[static_cast<std::size_t>(b)];
            const double ta = kGroups[static_cast<std::size_t>(pa.group)].top,
                         tb = kGroups[static_cast<std::size_t>(pb.group)].top;
            // Sorted by group top, then row, then left before right: on page 0 the Start-Up boxes
            // (top 120) come before the timer group (top 1635), and Stats(3) before Stats(4).
            return ta != tb ? ta < tb : pa.row != pb.row ? pa.row < pb.row : pa.right < pb.right;
        });
        QWidget* previous = nullptr;
        for (const int i : order) {
            QWidget* box = stats_[static_cast<std::size_t>(i)];
            if (previous) QWidget::setTabOrder(previous, box);
            previous = box;
        }
        // The page's button follows its last box.
        QWidget::setTabOrder(previous, command5_[static_cast<std::size_t>(p)]);
    }
}

void SettingsPages::Stats_Change(int index) {
    const int label = EnergyLabelOf(index);
    // A box that maps to no energy caption leaves every tooltip as it is.
    if (label < 0) return;
    // The tooltip is rebuilt from the box's current text on each edit, so it follows what is
    // typed.
    label3_[static_cast<std::size_t>(label)]->setToolTip(
        QString::fromStdString(EnergyTooltip(stats_[static_cast<std::size_t>(index)]->text().toStdString())));
}

}  // namespace kelt
