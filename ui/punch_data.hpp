#pragma once

#include "ui/punch.hpp"

#include <string>

namespace Zelmar::UI {

// A named preset asset of the resource store, holding one Punch.
class PunchData final {
public:
    std::string presetCategory;
    std::string presetName;
    Punch data;
};

} // namespace Zelmar::UI
