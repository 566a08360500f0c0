#pragma once

#include "gameplay/content_enums.hpp"

#include <string>
#include <vector>

// The suit materials of each skin, by name, for the character's upper and
// lower material slots.
class MaterialCollection final {
public:
    const std::string& GetUpperSkinMaterial(ImposterSkinType skinType) const;
    const std::string& GetLowerSkinMaterial(ImposterSkinType skinType) const;

    std::vector<std::string> upperSkinMaterials; // indexed by ImposterSkinType
    std::vector<std::string> lowerSkinMaterials; // indexed by ImposterSkinType
};
