#pragma once
// The line below a window's client area that says what the last action did:
// what was written, with the values and the file, that nothing changed, or
// what failed. It keeps its text until the next action. The client area
// keeps every place and size; the window grows by the line's height.
#include <QStatusBar>
#include <string>

class QLabel;

namespace kelt {

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    // A line at the bottom of window, below a client area that ends
    // clientBottom pixels from the window's top, tall enough for `lines`
    // lines of text (a narrow window wraps what a wide one shows in one).
    StatusLine(QWidget* window, int clientBottom, int lines = 1);

    void Say(const QString& text);
    QString Text() const;
    // Moves the line under a client area that changed its height; the
    // window's height follows.
    void PlaceBelow(int clientBottom);

    // The status line of the window that widget is in; null when it has none.
    static StatusLine* Of(const QWidget* widget);
    // Says text on the status line of widget's window, if it has one.
    static void Post(const QWidget* widget, const QString& text);
    static void Post(const QWidget* widget, const std::string& text) { Post(widget, QString::fromStdString(text)); }

private:
    QLabel* text_ = nullptr;
    int height_ = 0;
};

// The image a window edits, by its file name; set once per window so that
// every title it shows can name the file.
void SetWindowFile(QWidget* window, const std::string& imagePath);
// A title for widget's window: text, then the file the window edits.
QString TitleWithFile(const QWidget* widget, const QString& text);
// The file name of widget's window's image ("" when none).
QString WindowFileName(const QWidget* widget);

}  // namespace kelt
