#pragma once

#include "gameplay/content_enums.hpp"

#include <string>
#include <vector>

// The game's pictures, by name (the renderer resolves a name to its art).
class SpriteCollection final {
public:
    const std::string& GetStepSprite(StepState state) const;
    const std::string& GetChapterRoadSprite(StepState state) const;
    const std::string& GetSkinSprite(ImposterSkinType skinType) const;
    const std::string& GetBg(int bg) const;
    const std::string& GetHeartSprite(int id) const;

    std::vector<std::string> chapterStepSprite; // indexed by StepState
    std::vector<std::string> chapterRoadSprite; // indexed by StepState
    std::vector<std::string> levelBg;           // indexed by a level's Bg
    std::vector<std::string> heartSprite;       // 0 a lost heart, 1 a full one
    std::string skinItemBg;
    std::string usedSkinItemBg;
    std::vector<std::string> imposterSkins; // indexed by ImposterSkinType
    std::string greenButtonBg;
    std::string yellowButtonBg;
    std::string greyButtonBg;
    std::vector<std::string> iconLevelReward; // indexed by progress-reward row
};
