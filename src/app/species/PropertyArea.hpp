#pragma once
// The property area below the page bar: Preview1 and the five PROP boxes
// with their Label2 captions (PROP(2) and "PALETTE" stay hidden).
#include <QObject>
#include <QPixmap>
#include <array>

#include "core/boxtext/EditorBoxText.hpp"
#include "core/species/EditorBoxes.hpp"

class QLabel;
class QLineEdit;
class QWidget;

namespace kelt {

class PropertyArea : public QObject {
    Q_OBJECT
public:
    explicit PropertyArea(QWidget* window);

    QLineEdit* PROP(int i) const { return prop_[static_cast<std::size_t>(i)]; }
    QLabel* Label2(int i) const { return label2_[static_cast<std::size_t>(i)]; }
    QLabel* Preview1() const { return preview1_; }

    // Preview1 shows a species' picture, stretched, named for a screen reader.
    void ShowPreview(const QPixmap& picture, const QString& name);
    // WIDTH and HEIGHT take typing only when the species shown owns them
    // (fieldsOwned, in record order, as SpeciesFieldsOwned tells); otherwise
    // they are read-only and say why in their tooltip.
    void ShowOwnedFields(int fieldsOwned);
    // The window's inside is insideHeight pixels tall: what it cuts off
    // wholly is hidden, and a box it cuts in part is left out of Tab, so the
    // keyboard never lands where nothing can be seen.
    void FitInside(int insideHeight);

private:
    void PROP_Change(int index);

    std::array<QLineEdit*, kPropBoxCount> prop_{};
    std::array<QLabel*, kPropBoxCount> label2_{};
    std::array<BoxColour, kPropBoxCount> colours_{};
    QLabel* preview1_ = nullptr;
};

}  // namespace kelt
