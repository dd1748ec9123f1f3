#pragma once
// The boxes of the main window without a window, for running the editor
// cycle as the window does: what each box holds, by kind and index.
#include <map>
#include <string>

#include "core/species/EditorBoxes.hpp"

namespace kelt::test {

class Boxes : public EditorBoxView {
public:
    std::string BoxText(BoxRef b) const override {
        const auto it = texts.find(Key(b));
        return it == texts.end() ? std::string{} : it->second;
    }
    void SetBoxText(BoxRef b, const std::string& t) override { texts[Key(b)] = t; }
    static int Key(BoxRef b) { return (b.kind == BoxKind::Prop ? 0 : 100) + b.index; }
    std::map<int, std::string> texts;
};

}  // namespace kelt::test
