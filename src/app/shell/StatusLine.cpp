/*
 * Builds a status bar that holds one selectable label, sized for a given count of text lines and
 * pinned under the client area, with the window's height fixed to match. Say sets the label's
 * text, accessible name, description and tooltip together. Of finds the line by its object name
 * among the top-level window's direct children, so Post reaches it from any widget inside. The
 * image's file name is stored as a dynamic window property that TitleWithFile appends.
 */
#include "shell/StatusLine.hpp"

#include <QLabel>
#include <algorithm>

#include "core/image/FileSystem.hpp"

namespace kelt {
namespace {

constexpr const char* kFileProperty = "keltImageFile";

}  // namespace

StatusLine::StatusLine(QWidget* window, int clientBottom, int lines) : QStatusBar(window) {
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);
    setAccessibleName(QStringLiteral("Status"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("StatusText"));
    // Read by a screen reader as the line's own text; selectable so that a
    // failure's wording can be copied into a report.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setWordWrap(lines > 1);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addWidget(text_, 1);
    // The height is the larger of the bar's own hint and the line spacing times lines plus 6;
    // spacing 15 with two lines gives at least 36 pixels.
    height_ = std::max(sizeHint().height(), text_->fontMetrics().lineSpacing() * lines + 6);
    PlaceBelow(clientBottom);
}

void StatusLine::Say(const QString& text) {
    text_->setText(text);
    text_->setAccessibleName(text);
    setAccessibleDescription(text);
    // A line too long for the window is still readable whole in its tooltip.
    text_->setToolTip(text);
}

QString StatusLine::Text() const { return text_->text(); }

void StatusLine::PlaceBelow(int clientBottom) {
    QWidget* window = parentWidget();
    setGeometry(0, clientBottom, window->width(), height_);
    // A fixed height, not just a resize, so the window cannot be dragged taller or shorter than
    // client area plus line.
    window->setFixedHeight(clientBottom + height_);
}

StatusLine* StatusLine::Of(const QWidget* widget) {
    if (!widget) return nullptr;
    // The search covers only direct children of the top-level window, which is where the
    // constructor puts the line under this name.
    return widget->window()->findChild<StatusLine*>(QStringLiteral("StatusLine"), Qt::FindDirectChildrenOnly);
}

void StatusLine::Post(const QWidget* widget, const QString& text) {
    if (StatusLine* line = Of(widget)) line->Say(text);
}

void SetWindowFile(QWidget* window, const std::string& imagePath) {
    window->setProperty(kFileProperty, QString::fromStdString(NameOf(imagePath)));
}

QString WindowFileName(const QWidget* widget) {
    return widget ? widget->window()->property(kFileProperty).toString() : QString();
}

QString TitleWithFile(const QWidget* widget, const QString& text) {
    const QString file = WindowFileName(widget);
    // No file name leaves text unchanged; otherwise text, a spaced em dash, then the file name.
    return file.isEmpty() ? text : text + QStringLiteral(" \u2014 ") + file;
}

}  // namespace kelt
