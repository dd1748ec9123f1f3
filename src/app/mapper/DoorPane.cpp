#include "mapper/DoorPane.hpp"

#include <QLabel>

#include "mapper/MapperView.hpp"
#include "shell/Module1.hpp"

namespace kelt {

DoorPane::DoorPane(Module1& m, MapperView& view, QWidget* parent) : QFrame(parent), m_(m), view_(view) {
    idBox_ = new QLabel(this);
    idBox_->setObjectName(QStringLiteral("IDbox"));
    idBox_->hide();
}

bool DoorPane::ReadDoorList() { return true; }
void DoorPane::OnMapDoubleClicked() {}
void DoorPane::OnPreviewDoubleClicked() {}

}  // namespace kelt
