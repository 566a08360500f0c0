#pragma once

#include "gameplay/content_enums.hpp"

// One entry of the skin grid.
struct SkinItemData {
    ImposterSkinType skinType = ImposterSkinType::Red;
    ItemState state = ItemState::Lock;
    // The entry is the skin on the preview model.
    bool isSelected = false;
};
