#pragma once

#include "gameplay/content_enums.hpp"

#include <vector>

struct RawSkin {
    ImposterSkinType SkinType = ImposterSkinType::Red;
    BuyMethodType BuyMethod = BuyMethodType::Free;
    // Coins for Point, rewarded advertisements for Ads; not read for Free.
    int Cost = 0;
};

// One row per skin, in ImposterSkinType order: row index = skin type.
struct RawSkinData {
    std::vector<RawSkin> rawSkins;
};
