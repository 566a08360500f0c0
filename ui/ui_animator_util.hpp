#pragma once

#include "ui/anim.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Zelmar::UI {

class AnimData;

// Named animation presets in the engine's resource store, stored at
// "DUI/Animations/In/<category>/<name>" and "DUI/Animations/Out/<category>/<name>".
class UIAnimatorUtil final {
public:
    static constexpr std::string_view UNCATEGORIZED_CATEGORY_NAME = "Uncategorized";
    static constexpr std::string_view DEFAULT_PRESET_NAME = "DefaultPreset";
    static constexpr std::string_view RESOURCES_PATH_IN_ANIM_DATA = "DUI/Animations/In/";
    static constexpr std::string_view RESOURCES_PATH_OUT_ANIM_DATA = "DUI/Animations/Out/";

    // The stored preset's animation, or nullptr when the store has none.
    // Callers keep a Copy(), never the stored record.
    static std::shared_ptr<const Anim> GetInAnim(std::string_view presetCategory, std::string_view presetName);
    static std::shared_ptr<const Anim> GetOutAnim(std::string_view presetCategory, std::string_view presetName);

    // The resource path of a preset of the given type ("DUI/Animations/In/Fade/FadeIn");
    // empty for State, which has no preset folder.
    static std::string ResourcePath(AnimationType type, std::string_view presetCategory, std::string_view presetName);

    // Stores a preset under the path its category, name and type give; false
    // (nothing stored) for a State animation.
    static bool RegisterPreset(std::shared_ptr<AnimData> preset);
};

} // namespace Zelmar::UI
