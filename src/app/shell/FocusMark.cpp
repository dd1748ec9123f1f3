#include "shell/FocusMark.hpp"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QPainter>

#include "shell/Contrast.hpp"

namespace kelt {

FocusMark* FocusMark::Install(QWidget* window) { return new FocusMark(window); }

FocusMark::FocusMark(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusMark::Follow(QWidget* now) {
    QWidget* window = parentWidget();
    // Buttons, boxes and lists of choices draw their own focus, and a text
    // box shows its caret; a scroll bar and a list of lines show nothing.
    const bool mark = now && now != window && now->window() == window &&
                      (qobject_cast<QAbstractSlider*>(now) || qobject_cast<QAbstractItemView*>(now));
    if (!mark) {
        marked_ = nullptr;
        hide();
        return;
    }
    marked_ = now;
    setGeometry(QRect(now->mapTo(window, QPoint(0, 0)), now->size()));
    raise();
    show();
    update();
}

void FocusMark::paintEvent(QPaintEvent*) {
    // Two colours, so that the frame is seen on any picture or background.
    QPainter p(this);
    const QColor outer = palette().color(QPalette::Highlight);
    p.setPen(QPen(outer, 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.setPen(QPen(ReadableTextOn(outer), 1));
    p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
}

}  // namespace kelt
