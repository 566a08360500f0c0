#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/raw_skin_data.hpp"

// The player's standing with one skin; skinType equals the entry's index in
// the skin table.
struct SkinInfo {
    ImposterSkinType skinType = ImposterSkinType::Red;
    RawSkin rawData;
    ItemState state = ItemState::Lock;
    // Rewarded advertisements watched toward a skin bought with advertisements.
    int progressValue = 0;
};
