#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/i_profile.hpp"
#include "gameplay/skin_info.hpp"

#include <string_view>
#include <vector>

struct RawSkinData;

// Which skins are locked, unlocked or worn, and the advertisement progress
// toward each. The entries are rebuilt from the skin table at every load, so
// their number always equals the table's.
class SkinProfile final : public IProfile {
public:
    static constexpr std::string_view SKIN = "skin";
    static constexpr std::string_view SKIN_STATE = "skin_state";
    static constexpr std::string_view SKIN_PROGRESS = "skin_progress";

    // The table must outlive the profile.
    explicit SkinProfile(const RawSkinData& rawSkinData);

    void Load() override;
    void Save() override;

    void UnlockSkin(ImposterSkinType skinType);
    void UseSkin(ImposterSkinType newSkin);
    // Adds to the advertisement progress; true (and unlocked) once it reaches the cost.
    bool UpdateProgress(ImposterSkinType skinType, int progress);
    // An empty locked entry (with an error line) for a type without a table row.
    const SkinInfo& GetSkinInfo(ImposterSkinType skinType) const;

    ImposterSkinType currentSkin = ImposterSkinType::Red;
    std::vector<SkinInfo> skinInfos;

private:
    SkinInfo* Entry(ImposterSkinType skinType, std::string_view operation);

    const RawSkinData* rawSkinData;
};
