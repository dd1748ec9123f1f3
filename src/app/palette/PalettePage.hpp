#pragma once
// The "Palettes" page (Frame1(8) of the main window): one suit colour at a
// time, read, adjusted on three bars and written with its copies.
#include <QFrame>

class QComboBox;

namespace kelt {

struct Module1;

class PalettePage : public QFrame {
    Q_OBJECT
public:
    PalettePage(Module1& m, QWidget* parent);

    // The main window's load sets these to "Samus" and "1" (each setting
    // runs the list's selection handling).
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* Combo2() const { return combo2_; }

private:
    Module1& m_;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
};

}  // namespace kelt
