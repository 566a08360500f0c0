/*
 * Builds one entry per row of the skin table and lays the stored states and progress over the
 * table's defaults. The stored lists carry no skin names: position alone ties a number to a skin,
 * so rows must keep their order between saves. Methods that change a skin find it through Entry
 * and leave everything as it is when the type has no row. Changes stay in memory until Save writes
 * the current skin and both lists.
 */
#include "gameplay/skin_profile.hpp"

#include "gameplay/raw_skin_data.hpp"
#include "gameplay/stored_list_extension.hpp"
#include "gameplay/stored_value_reader.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <string>

SkinProfile::SkinProfile(const RawSkinData& skinTable) : rawSkinData(&skinTable) {}

void SkinProfile::Load() {
    // The mask keeps the low byte, so a stored 256 reads as 0 and -1 as 255. The result may still
    // lie past the last row, so code that uses it as an index has to check it.
    currentSkin = static_cast<ImposterSkinType>(StoredValueReader::GetInt(SKIN, 0) & 0xFF);
    const auto states = StoredListExtension::GetListInt(SKIN_STATE);
    const auto progresses = StoredListExtension::GetListInt(SKIN_PROGRESS);

    skinInfos.clear();
    const std::vector<RawSkin>& rows = rawSkinData->rawSkins;
    skinInfos.reserve(rows.size());
    bool outOfRange = false;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SkinInfo info;
        info.skinType = static_cast<ImposterSkinType>(index);
        info.rawData = rows[index];
        // A skin added to the table after the last save, or whose stored
        // entry is damaged, starts as the table says: free skins owned (the
        // current one worn), the others locked.
        if (info.rawData.BuyMethod != BuyMethodType::Free) {
            info.state = ItemState::Lock;
        } else {
            info.state = index == static_cast<std::size_t>(currentSkin) ? ItemState::Used : ItemState::Unlock;
        }
        info.progressValue = 0;
        // A missing list, a list too short and a damaged piece all end up as no value, which
        // leaves the default in place. With three rows and the text "1,x", only row 0 has a stored
        // state.
        const std::optional<int> stored =
            states.has_value() && index < states->size() ? (*states)[index] : std::nullopt;
        if (stored.has_value()) {
            // The range is checked on the plain number, before the cast, so info.state only ever
            // receives a known state.
            if (*stored >= static_cast<int>(ItemState::Lock) &&
                *stored <= static_cast<int>(ItemState::Used)) {
                info.state = static_cast<ItemState>(*stored);
            } else {
                engine::Log::Error("Stored skin state " + std::to_string(*stored) + " of skin " +
                                   std::to_string(index) + " is not a known state; using the skin's default");
                outOfRange = true;
            }
        }
        // The two lists are written together; a shorter or damaged progress
        // list only means the text was damaged, and the missing progress is 0.
        if (progresses.has_value() && index < progresses->size() && (*progresses)[index].has_value()) {
            info.progressValue = *(*progresses)[index];
        }
        skinInfos.push_back(info);
    }
    // Done once after the loop, however many entries were out of range.
    if (outOfRange) {
        StoredValueReader::KeepDamagedFile("stored list \"" + std::string(SKIN_STATE) +
                                           "\" has an unknown state");
    }
}

// Both lists are filled in one pass over skinInfos, so position i means the same skin in each, as
// Load expects.
void SkinProfile::Save() {
    engine::StoredSettings::SetInt(SKIN, static_cast<int>(currentSkin));
    std::vector<int> states;
    std::vector<int> progresses;
    states.reserve(skinInfos.size());
    progresses.reserve(skinInfos.size());
    for (const SkinInfo& info : skinInfos) {
        states.push_back(static_cast<int>(info.state));
        progresses.push_back(info.progressValue);
    }
    StoredListExtension::SetListInt(SKIN_STATE, states);
    StoredListExtension::SetListInt(SKIN_PROGRESS, progresses);
}

// The pointer leads into skinInfos and is good only until the next Load, which clears and refills
// that list.
SkinInfo* SkinProfile::Entry(ImposterSkinType skinType, std::string_view operation) {
    const auto index = static_cast<std::size_t>(skinType);
    if (index >= skinInfos.size()) {
        engine::Log::Error("SkinProfile." + std::string(operation) + ": no skin " + std::to_string(index));
        return nullptr;
    }
    return &skinInfos[index];
}

void SkinProfile::UnlockSkin(ImposterSkinType skinType) {
    SkinInfo* info = Entry(skinType, "UnlockSkin");
    // A worn skin is already owned; granting it again must not make the shop
    // show it as not worn.
    if (info != nullptr && info->state != ItemState::Used) {
        // The sound belongs to the change from locked to owned; granting a skin that is already
        // unlocked stays silent.
        if (info->state == ItemState::Lock) {
            engine::SoundCue::Raise("skin_unlocked");
        }
        info->state = ItemState::Unlock;
    }
}

void SkinProfile::UseSkin(ImposterSkinType newSkin) {
    SkinInfo* next = Entry(newSkin, "UseSkin");
    if (next == nullptr) {
        return;
    }
    // The stored current skin may name a row the table no longer has.
    const auto currentIndex = static_cast<std::size_t>(currentSkin);
    // The old skin is released before the new one is marked. When both are the same entry it goes
    // to Unlock and then back to Used; the other order would leave the worn skin marked as not
    // worn.
    if (currentIndex < skinInfos.size()) {
        skinInfos[currentIndex].state = ItemState::Unlock;
    }
    next->state = ItemState::Used;
    currentSkin = newSkin;
}

bool SkinProfile::UpdateProgress(ImposterSkinType skinType, int progress) {
    SkinInfo* info = Entry(skinType, "UpdateProgress");
    if (info == nullptr) {
        return false;
    }
    info->progressValue += progress;
    // Reaching the cost exactly is enough: with a Cost of 3 and 2 already counted, adding 1 gives
    // 3, unlocks the skin and returns true.
    if (info->progressValue >= info->rawData.Cost) {
        info->state = ItemState::Unlock;
        return true;
    }
    return false;
}

const SkinInfo& SkinProfile::GetSkinInfo(ImposterSkinType skinType) const {
    // Static, so the returned reference stays valid after the call.
    static const SkinInfo NONE;
    const auto index = static_cast<std::size_t>(skinType);
    if (index >= skinInfos.size()) {
        engine::Log::Error("SkinProfile.GetSkinInfo: no skin " + std::to_string(index));
        return NONE;
    }
    return skinInfos[index];
}
