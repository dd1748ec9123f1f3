/*
 * Lets the editor value cycle read and write the main window's boxes as plain strings. A BoxRef of
 * kind Prop means the PropertyArea box at its index, and any other kind means the Stats box of
 * SettingsPages at that index.
 */
#include "species/WindowEditorBoxes.hpp"

#include <QLineEdit>

#include "species/PropertyArea.hpp"
#include "species/SettingsPages.hpp"

namespace kelt {
namespace {
QLineEdit* Box(PropertyArea& area, SettingsPages& settings, BoxRef box) {
    return box.kind == BoxKind::Prop ? area.PROP(box.index) : settings.Stats(box.index);
}
}  // namespace

std::string WindowEditorBoxes::BoxText(BoxRef box) const { return Box(area_, settings_, box)->text().toStdString(); }

void WindowEditorBoxes::SetBoxText(BoxRef box, const std::string& text) {
    Box(area_, settings_, box)->setText(QString::fromStdString(text));
}

}  // namespace kelt
