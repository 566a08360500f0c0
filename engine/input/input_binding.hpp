#pragma once

#include <string>

namespace engine {

// One binding of an input action. A composite is written as a head entry
// (isComposite, `path` naming the composite kind) followed by one entry per
// part (isPartOfComposite, `name` naming the part, `path` the control).
//
// Composite kinds: "2DVector" (alias "Dpad"; parts up, down, left, right;
// optional "(mode=N)": 0 digital normalised — the default, 1 digital,
// 2 analog) and "1DAxis" (alias "Axis"; parts negative, positive).
struct InputBinding {
    std::string name;
    std::string path;
    // Binding groups, separated by ';'; matched by the asset's binding mask.
    std::string groups;
    // Not supported; a non-empty value is reported and ignored.
    std::string interactions;
    std::string processors;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

} // namespace engine
