#pragma once
// The "Palettes" page (Frame1(8) of the main window): one suit colour at a
// time, read, adjusted on three bars and written with its copies.
#include <QGroupBox>
#include <array>
#include <cstdint>

#include "core/palette/SuitTable.hpp"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kelt {

struct Module1;
class DropDownList;
class MarkerFigure;

class PalettePage : public QGroupBox {
    Q_OBJECT
public:
    PalettePage(Module1& m, QWidget* parent);

    // The main window's load sets these to "Samus" and "1" (each setting
    // runs the list's selection handling).
    QComboBox* Combo1() const;
    QComboBox* Combo2() const;

    // The page colour, 0x00BBGGRR.
    std::uint32_t PageColour() const { return pageColour_; }

    // The suit colour last chosen and read.
    const SuitSelection& Suit() const { return suit_; }

    // How many of the suit-loading effect's five copies the last "Set Color"
    // wrote (0 before any): the button's tooltip says so, and a message when
    // a copy kept colours of its own.
    int LoadingCopiesWritten() const { return loadingCopiesWritten_; }

private:
    void ColourChosen();
    void ScrollChanged(int n);
    void SetColorClicked();
    void PreviewClicked(int index);  // the marker index under the click
    void SetPageColour(std::uint32_t colour);
    void ImageRewritten();

    Module1& m_;
    DropDownList* combo1_ = nullptr;
    DropDownList* combo2_ = nullptr;
    std::array<QScrollBar*, 3> Scroll{};
    std::array<QLabel*, 3> Label1{};
    QPushButton* Command3 = nullptr;
    MarkerFigure* PalettePreview = nullptr;
    std::uint32_t pageColour_ = 0;
    SuitSelection suit_;
    // The list entries of the selection last read, to go back to when a read fails.
    int shownSuit_ = -1, shownIndex_ = -1;
    int loadingCopiesWritten_ = 0;
};

}  // namespace kelt
