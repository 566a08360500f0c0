/*
 * Finds and stores animation presets by a path built from type, category and name. Find and
 * ResourcePath each assemble that path, and they must agree character for character, or a
 * registered preset could not be looked up again. Lookups hand out read-only records that share
 * ownership with the asset.
 */
#include "ui/ui_animator_util.hpp"

#include "ui/anim_data.hpp"

#include "engine/resources.hpp"

namespace Zelmar::UI {

namespace {

std::shared_ptr<const Anim> Find(std::string_view root, std::string_view category, std::string_view name) {
    std::string path;
    path.reserve(root.size() + category.size() + name.size() + 1);
    // The root already ends in a slash, so just one separator is added: "DUI/Animations/In/" with
    // "Fade" and "FadeIn" gives "DUI/Animations/In/Fade/FadeIn".
    path.append(root).append(category).append("/").append(name);
    auto preset = engine::Resources::Load<AnimData>(path);
    if (!preset) {
        return nullptr;
    }
    // Shares ownership with the stored asset, so the record stays valid as
    // long as the caller holds it, even if the store is cleared.
    return std::shared_ptr<const Anim>(preset, &preset->data);
}

} // namespace

std::shared_ptr<const Anim> UIAnimatorUtil::GetInAnim(std::string_view presetCategory, std::string_view presetName) {
    return Find(RESOURCES_PATH_IN_ANIM_DATA, presetCategory, presetName);
}

std::shared_ptr<const Anim> UIAnimatorUtil::GetOutAnim(std::string_view presetCategory, std::string_view presetName) {
    return Find(RESOURCES_PATH_OUT_ANIM_DATA, presetCategory, presetName);
}

std::string UIAnimatorUtil::ResourcePath(AnimationType type, std::string_view presetCategory,
                                         std::string_view presetName) {
    std::string_view root;
    switch (type) {
    case AnimationType::In: root = RESOURCES_PATH_IN_ANIM_DATA; break;
    case AnimationType::Out: root = RESOURCES_PATH_OUT_ANIM_DATA; break;
    // The empty result is the signal RegisterPreset uses to refuse a type that has no folder.
    default: return {};
    }
    std::string path(root);
    path.append(presetCategory).append("/").append(presetName);
    return path;
}

// A null preset is refused too. The path is computed into a local first, because it reads from the
// preset that is moved away in the registering call.
bool UIAnimatorUtil::RegisterPreset(std::shared_ptr<AnimData> preset) {
    if (!preset) {
        return false;
    }
    std::string path = ResourcePath(preset->data.animationType, preset->presetCategory, preset->presetName);
    if (path.empty()) {
        return false;
    }
    engine::Resources::RegisterAsset<AnimData>(std::move(path), std::move(preset));
    return true;
}

} // namespace Zelmar::UI
