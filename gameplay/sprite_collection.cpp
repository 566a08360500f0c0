/*
 * Finds picture names by position, handing the matching list, an index and the list's own name to
 * AssetNameAt. The enum getters use the enum's numeric value as the index, so a change in the
 * order of StepState or ImposterSkinType needs the same change in the lists.
 */
#include "gameplay/sprite_collection.hpp"

#include "gameplay/asset_name_list.hpp"

const std::string& SpriteCollection::GetStepSprite(StepState state) const {
    return AssetNameAt(chapterStepSprite, static_cast<long long>(state),
                       "SpriteCollection.chapterStepSprite");
}

const std::string& SpriteCollection::GetChapterRoadSprite(StepState state) const {
    return AssetNameAt(chapterRoadSprite, static_cast<long long>(state),
                       "SpriteCollection.chapterRoadSprite");
}

const std::string& SpriteCollection::GetSkinSprite(ImposterSkinType skinType) const {
    return AssetNameAt(imposterSkins, static_cast<long long>(skinType), "SpriteCollection.imposterSkins");
}

// The caller's number is the index itself, counted from 0.
const std::string& SpriteCollection::GetBg(int bg) const {
    return AssetNameAt(levelBg, bg, "SpriteCollection.levelBg");
}

const std::string& SpriteCollection::GetHeartSprite(int id) const {
    return AssetNameAt(heartSprite, id, "SpriteCollection.heartSprite");
}
