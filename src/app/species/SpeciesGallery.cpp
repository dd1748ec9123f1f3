/*
 * Creates one QLabel for each catalogue entry on that entry's page and routes all their events
 * through eventFilter. Those events become caption and frame changes, palette messages, focus
 * moves and clicked signals. Pictures are rendered lazily: painting a label that has no picture
 * yet starts a zero-interval timer, DrawNextPicture then fills one label per tick, and Picture can
 * also draw one on demand. drawn_ makes each picture render once and pictureDrawn fire once per
 * index. framed_ and pressed_ carry pointing and press state from one event to the next.
 */
#include "species/SpeciesGallery.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Twips.hpp"
#include "core/species/GalleryNavigation.hpp"
#include "species/SpeciesArt.hpp"

namespace kelt {

SpeciesGallery::SpeciesGallery(const std::array<QWidget*, kGalleryPageCount>& pages, QWidget* window)
    : QObject(window), window_(window) {
    for (const SpeciesEntry& e : SpeciesCatalogue()) {
        // The entry's page picks the parent widget and its index picks the slot in image1_; both
        // are used directly as array indices.
        auto* image = new QLabel(pages[static_cast<std::size_t>(e.page)]);
        image->setObjectName(QStringLiteral("Image1_%1").arg(e.index));
        image->setToolTip(QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size())));
        image->setAlignment(Qt::AlignCenter);
        // Every label starts out framed, which is the state framed_ = -1 stands for until the
        // first pointing.
        image->setFrameShape(QFrame::Box);
        image->setLineWidth(1);
        image->setMouseTracking(true);
        // TabFocus lets the keyboard give a picture focus, while a click leaves the focus where it
        // is.
        image->setFocusPolicy(Qt::TabFocus);
        image->setAccessibleName(image->toolTip());
        const auto page = GalleryPageCaption(e.page);
        image->setAccessibleDescription(
            QStringLiteral("Page %1").arg(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()))));
        PlaceTw(image, e.left, e.top, e.width, e.height);
        // Every label's events reach eventFilter first, and that is where the gallery's behaviour
        // lives.
        image->installEventFilter(this);
        image1_[static_cast<std::size_t>(e.index)] = image;
    }
    drawTimer_ = new QTimer(this);
    // A zero interval fires on each turn of the event loop once pending events are handled, so
    // input is never kept waiting behind a batch of drawing.
    drawTimer_->setInterval(0);
    connect(drawTimer_, &QTimer::timeout, this, &SpeciesGallery::DrawNextPicture);
    // Tab reads each page row by row, as the arrow keys move.
    for (int p = 0; p < kGalleryPageCount; ++p) {
        const std::vector<int> order = GalleryReadingOrder(p);
        // Links consecutive pairs in reading order; for example, the order {3, 1, 2} gives 3 to 1,
        // then 1 to 2.
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(image1_[static_cast<std::size_t>(order[i - 1])],
                                 image1_[static_cast<std::size_t>(order[i])]);
    }
}

bool SpeciesGallery::eventFilter(QObject* watched, QEvent* event) {
    const auto it = std::find(image1_.begin(), image1_.end(), watched);
    // Objects that are not pictures are left alone, so their events go on as usual.
    if (it == image1_.end()) return false;
    const int index = static_cast<int>(it - image1_.begin());
    switch (event->type()) {
        case QEvent::Paint:
            // The pictures are drawn after the window's first paint, one a
            // turn of the event loop, so neither start-up's first paint nor
            // a click or key in between waits for them; the pages not shown
            // yet follow, so a page's first visit finds its pictures drawn.
            if (!drawTimer_->isActive() && !drawn_[static_cast<std::size_t>(index)]) drawTimer_->start();
            return false;
        case QEvent::MouseMove:
        case QEvent::FocusIn:
            Image1_MouseMove(index);
            return false;
        case QEvent::KeyPress:
            return Image1_KeyPress(index, *static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            // Only a left press is remembered. The press is consumed, so the label itself never
            // handles it.
            pressed_ = button == Qt::LeftButton ? index : -1;
            Image1_MouseDown(index, button);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // A click needs a left press and release on the same picture with the pointer still
            // inside it; pressing on picture 5, dragging off and releasing gives no click.
            const bool click = me->button() == Qt::LeftButton && pressed_ == index &&
                               image1_[static_cast<std::size_t>(index)]->rect().contains(me->position().toPoint());
            // Only a left release clears the press, so releasing a right button during a left drag
            // keeps the left press pending.
            if (me->button() == Qt::LeftButton) pressed_ = -1;
            if (click) emit clicked(index);
            return true;
        }
        default:
            return false;
    }
}

QPixmap SpeciesGallery::Picture(int index) {
    QLabel* image = image1_[static_cast<std::size_t>(index)];
    if (!drawn_[static_cast<std::size_t>(index)]) {
        // Rendering at the label's device pixel ratio gives a sharp pixmap on high-density
        // screens.
        image->setPixmap(SpeciesPicture(index, image->devicePixelRatioF()));
        drawn_[static_cast<std::size_t>(index)] = true;
        // drawn_ is set before the signal, so a handler that calls Drawn or Picture finds the
        // picture already drawn.
        emit pictureDrawn(index);
    }
    return image->pixmap();
}

void SpeciesGallery::DrawNextPicture() {
    int next = -1;
    // The first pass takes the lowest undrawn index that is visible; the second pass, any undrawn
    // one. With 10 to 19 undrawn on the shown page and 3 undrawn on a hidden one, 10 is drawn
    // first and 3 after 19.
    for (int i = 0; i < kSpeciesCount && next < 0; ++i)
        if (!drawn_[static_cast<std::size_t>(i)] && image1_[static_cast<std::size_t>(i)]->isVisible()) next = i;
    for (int i = 0; i < kSpeciesCount && next < 0; ++i)
        if (!drawn_[static_cast<std::size_t>(i)]) next = i;
    if (next < 0) {
        // With every picture drawn the timer stops, and later paints no longer start it.
        drawTimer_->stop();
        return;
    }
    Picture(next);
}

QString SpeciesGallery::Name(int index) const { return image1_[static_cast<std::size_t>(index)]->toolTip(); }

bool SpeciesGallery::Image1_KeyPress(int index, const QKeyEvent& key) {
    // Ctrl, Alt or Meta combinations are left to other handlers; Shift alone passes.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    std::optional<GalleryStep> step;
    switch (key.key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Auto-repeat is ignored so holding the key selects once, but the key is still
            // consumed.
            if (!key.isAutoRepeat()) emit clicked(index);
            return true;
        case Qt::Key_Left:
            step = GalleryStep::Left;
            break;
        case Qt::Key_Right:
            step = GalleryStep::Right;
            break;
        case Qt::Key_Up:
            step = GalleryStep::Up;
            break;
        case Qt::Key_Down:
            step = GalleryStep::Down;
            break;
        default:
            return false;
    }
    // At a page edge GalleryNeighbour gives nothing, so the focus stays put and the key is still
    // consumed.
    if (const auto next = GalleryNeighbour(index, *step))
        image1_[static_cast<std::size_t>(*next)]->setFocus(Qt::OtherFocusReason);
    return true;
}

void SpeciesGallery::Image1_MouseMove(int index) {
    const auto& name = SpeciesCatalogue()[static_cast<std::size_t>(index)].name;
    const QString caption = TitleWithFile(
        window_, QStringLiteral("Vorlo - ") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // Setting the title only when it differs avoids a title update on every mouse move.
    if (window_->windowTitle() != caption) window_->setWindowTitle(caption);
    // Pointing at the picture already framed leaves every frame as it is.
    if (framed_ == index) return;
    // Only the frames that change are touched: all of them the first time,
    // afterwards just the previous picture and this one.
    if (framed_ < 0) {
        for (int j = 0; j < kSpeciesCount; ++j)
            if (j != index) SetFramed(j, false);
    } else {
        SetFramed(framed_, false);
    }
    SetFramed(index, true);
    framed_ = index;
}

void SpeciesGallery::Image1_MouseDown(int index, Qt::MouseButton button) {
    // Only the right button shows the note; left clicks are handled on release in eventFilter.
    if (button != Qt::RightButton) return;
    const auto& note = SpeciesCatalogue()[static_cast<std::size_t>(index)].paletteNote;
    ShowMessage(window_, QStringLiteral("Palette starts at:\r\n") +
                             QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
}

void SpeciesGallery::SetFramed(int index, bool framed) {
    image1_[static_cast<std::size_t>(index)]->setFrameShape(framed ? QFrame::Box : QFrame::NoFrame);
}

}  // namespace kelt
