#pragma once

#include "ui/loop.hpp"

#include <string>

namespace Zelmar::UI {

// A named preset asset of the resource store, holding one Loop.
class LoopData final {
public:
    std::string presetCategory;
    std::string presetName;
    Loop data;
};

} // namespace Zelmar::UI
