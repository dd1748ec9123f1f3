#pragma once
// The "Intro Text" page (Frame1(7) of the main window).
#include <QFrame>

namespace kelt {

struct Module1;

class IntroTextPage : public QFrame {
    Q_OBJECT
public:
    IntroTextPage(Module1& m, QWidget* parent);

private:
    Module1& m_;
};

}  // namespace kelt
