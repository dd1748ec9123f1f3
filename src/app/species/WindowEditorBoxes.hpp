#pragma once
// The editor value cycle's view of the main window's boxes.
#include "core/species/EditorBoxes.hpp"

namespace kelt {

class PropertyArea;
class SettingsPages;

class WindowEditorBoxes : public EditorBoxView {
public:
    WindowEditorBoxes(PropertyArea& area, SettingsPages& settings) : area_(area), settings_(settings) {}
    std::string BoxText(BoxRef box) const override;
    void SetBoxText(BoxRef box, const std::string& text) override;

private:
    PropertyArea& area_;
    SettingsPages& settings_;
};

}  // namespace kelt
