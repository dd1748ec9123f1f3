#pragma once
// The boxes of the editor value cycle as the cycle sees them: five PROP
// boxes and thirteen Stats boxes, reached through an interface so the cycle
// runs the same against the main window and against a test double. The rules
// for turning a box's text into a number (core/species/BoxNumbers) come with
// this header, since whoever fills the boxes also follows them.
#include <string>

#include "core/species/BoxNumbers.hpp"
#include "core/species/GameSettings.hpp"

namespace kelt {

// PROP(2) is the hidden "PALETTE" box: never filled or read, but it takes
// part in the clamp and the colour pass.
constexpr int kHiddenPropBox = 2;

enum class BoxKind { Prop, Stats };
struct BoxRef {
    BoxKind kind;
    int index;
};

class EditorBoxView {
public:
    virtual ~EditorBoxView() = default;
    virtual std::string BoxText(BoxRef box) const = 0;
    // Setting a text raises the box's change handling, as typing does.
    virtual void SetBoxText(BoxRef box, const std::string& text) = 0;
};

}  // namespace kelt
