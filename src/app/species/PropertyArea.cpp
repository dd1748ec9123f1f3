/*
 * Builds the property area on the given window: a preview label, plus one line edit and one
 * right-aligned caption for each row of kRows, all placed in twips. A change to any box's text
 * runs PropColourPass over the texts of all boxes. The resulting colours are kept in colours_, and
 * only boxes whose colour changed are repainted. ShowOwnedFields switches the width and height
 * boxes between read-only and editable. FitInside hides or un-tabs the widgets that the window's
 * inside cuts off.
 */
#include "species/PropertyArea.hpp"

#include <QLabel>
#include <QLineEdit>

#include "shell/Twips.hpp"
#include "species/TypingFilter.hpp"

namespace kelt {
namespace {

constexpr int kPropMaxLength = 5;

// boxTop places a box and its caption on the same line; labelLeft is where the caption starts,
// just right of a box at 1560 twips that is 855 wide (1560 + 855 = 2415).
struct Row {
    double boxTop, labelLeft;
    const char* caption;
    bool visible;
};
// By PROP index. The hidden PALETTE row lies below the window's bottom.
constexpr std::array<Row, kPropBoxCount> kRows = {{
    {4440, 2415, "HP", true},
    {4755, 2415, "DAMAGE", true},
    {6000, 2400, "PALETTE", false},
    {5070, 2415, "WIDTH", true},
    {5385, 2415, "HEIGHT", true},
}};

// White, and any value the switch does not list, falls through to plain white, the colour each box
// is given in the constructor.
QColor ColourOf(BoxColour c) {
    switch (c) {
        case BoxColour::Pink:
            return Rgb(255, 200, 200);
        case BoxColour::Red:
            return Rgb(255, 0, 0);
        case BoxColour::White:
            break;
    }
    return Rgb(255, 255, 255);
}

}  // namespace

PropertyArea::PropertyArea(QWidget* window) : QObject(window) {
    preview1_ = new QLabel(window);
    preview1_->setObjectName(QStringLiteral("Preview1"));
    preview1_->setScaledContents(true);
    preview1_->setAccessibleDescription(QStringLiteral("The species in the property boxes"));
    // 1500 twips each way at 15 twips a pixel is a 100 by 100 pixel square, which the stretched
    // picture fills.
    PlaceTw(preview1_, 0, 4395, 1500, 1500);

    for (int i = 0; i < kPropBoxCount; ++i) {
        const Row& r = kRows[static_cast<std::size_t>(i)];
        auto* box = new QLineEdit(window);
        box->setObjectName(QStringLiteral("PROP_%1").arg(i));
        box->setFont(KeltFont("Courier", 9.75));
        PlaceTw(box, 1560, r.boxTop, 855, 315);
        TypingFilter::Install(box, kPropMaxLength, true);
        SetBackground(box, Rgb(255, 255, 255));
        box->setVisible(r.visible);
        // The index is passed but ignored: any edit recolours all boxes from all their texts.
        connect(box, &QLineEdit::textChanged, this, [this, i] { PROP_Change(i); });
        prop_[static_cast<std::size_t>(i)] = box;

        auto* label = new QLabel(QString::fromLatin1(r.caption), window);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setFont(KeltFont("Courier", 12));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The caption is sized to its text and then only moved, so its width follows the font
        // while its left edge stays at labelLeft (2415 twips, 161 pixels).
        label->adjustSize();
        label->move(Px(r.labelLeft), Px(r.boxTop));
        label->setVisible(r.visible);
        label->setBuddy(box);  // the box is named by its caption
        label2_[static_cast<std::size_t>(i)] = label;
    }
}

void PropertyArea::ShowPreview(const QPixmap& picture, const QString& name) {
    preview1_->setPixmap(picture);
    preview1_->setAccessibleName(name);
}

void PropertyArea::ShowOwnedFields(int fieldsOwned) {
    // PROP index of the width and height fields, fields 2 and 3 of the record.
    constexpr std::array<int, 2> kSizeBoxes = {3, 4};
    for (std::size_t k = 0; k < kSizeBoxes.size(); ++k) {
        QLineEdit* box = prop_[static_cast<std::size_t>(kSizeBoxes[k])];
        // Box k holds record field k + 2, owned only when fieldsOwned exceeds it: 3 makes WIDTH
        // editable and HEIGHT read-only; 4 or more makes both editable; 2 or less makes both
        // read-only.
        const bool owned = static_cast<int>(k) + 2 < fieldsOwned;
        box->setReadOnly(!owned);
        box->setToolTip(owned ? QString()
                              : QStringLiteral("These bytes belong to the room's next enemy, not to this species: "
                                               "they are shown but never written."));
    }
}

void PropertyArea::FitInside(int insideHeight) {
    const auto fit = [insideHeight](QWidget* w) {
        // A widget stays visible while its top pixel row lies inside the window's inside, even if
        // its lower part is cut.
        w->setVisible(w->y() < insideHeight);
        if (qobject_cast<QLineEdit*>(w))
            w->setFocusPolicy(w->geometry().bottom() < insideHeight ? Qt::StrongFocus : Qt::ClickFocus);
    };
    fit(preview1_);
    for (int i = 0; i < kPropBoxCount; ++i) {
        // Rows hidden from the start, such as PALETTE, are skipped so fitting never makes them
        // visible.
        if (!kRows[static_cast<std::size_t>(i)].visible) continue;
        fit(prop_[static_cast<std::size_t>(i)]);
        fit(label2_[static_cast<std::size_t>(i)]);
    }
}

void PropertyArea::PROP_Change(int) {
    std::array<std::string, kPropBoxCount> texts;
    for (int i = 0; i < kPropBoxCount; ++i)
        texts[static_cast<std::size_t>(i)] = prop_[static_cast<std::size_t>(i)]->text().toStdString();
    // The old colours are kept so that only a box whose colour the pass changed gets a new
    // palette.
    const auto before = colours_;
    PropColourPass(texts, colours_);
    for (int i = 0; i < kPropBoxCount; ++i)
        if (colours_[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)])
            SetBackground(prop_[static_cast<std::size_t>(i)], ColourOf(colours_[static_cast<std::size_t>(i)]));
}

}  // namespace kelt
