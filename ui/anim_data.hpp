#pragma once

#include "ui/anim.hpp"

#include <string>

namespace Zelmar::UI {

// A named preset asset of the resource store, holding one Anim.
class AnimData final {
public:
    std::string presetCategory;
    std::string presetName;
    Anim data;
};

} // namespace Zelmar::UI
