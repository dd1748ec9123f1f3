#pragma once
// The editor's boxes held in memory, for running the editor value cycle
// through its core calls without a window.
#include <map>
#include <string>

#include "core/species/EditorBoxes.hpp"

namespace kelt::bench {

class MemoryBoxes : public EditorBoxView {
public:
    std::string BoxText(BoxRef b) const override {
        const auto it = texts_.find(Key(b));
        return it == texts_.end() ? std::string{} : it->second;
    }
    void SetBoxText(BoxRef b, const std::string& t) override { texts_[Key(b)] = t; }

private:
    static int Key(BoxRef b) { return (b.kind == BoxKind::Prop ? 0 : 100) + b.index; }
    std::map<int, std::string> texts_;
};

}  // namespace kelt::bench
