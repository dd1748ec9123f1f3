/*
 * A tool window titled "Enemy/Door Mapper" that deletes itself on close and builds a door pane
 * with itself as the view; the view methods do nothing, and the preview grid is the window itself.
 */
#include "mapper/Form2.hpp"

#include "mapper/DoorPane.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {

Form2::Form2(Module1& m, QWidget* parent) : QWidget(parent, Qt::Tool), m_(m) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Enemy/Door Mapper"));
    doors_ = new DoorPane(m_, *this, this);
}

void Form2::ShowArea(int) {}
void Form2::ResetRoomColours() {}
void Form2::SetRoomFill(int, int, const QColor&) {}
void Form2::ShowRoomPreview(int, int) {}
QWidget* Form2::PreviewGrid() { return this; }
QString Form2::PreviewText(int) const { return {}; }

}  // namespace kelt
