// The yardstick for start-up: a bare Qt Widgets program that shows a
// QMainWindow holding one QLabel of text, and ends once that window has
// been painted.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

// Ends the program just after the window's first paint is done.
class EndAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("Super Metroid enemy editor"), &window);
    window.setCentralWidget(label);
    window.resize(240, 400);
    EndAfterPaint end;
    label->installEventFilter(&end);
    window.show();
    return app.exec();
}
