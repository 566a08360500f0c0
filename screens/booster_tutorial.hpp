#pragma once

#include "core/singleton.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <cstdint>
#include <string_view>

namespace engine {
class Button;
class RectTransform;
} // namespace engine
class TutorialMask;
class TutorialText;

// Walks through the booster panel the first time it is shown: the shield
// slot, its use button, then the continue button. The panel restarts it
// from step -1 each time it opens until it is complete; the panel's slots
// and buttons end the steps. Step delays run on real time: the game is
// frozen while the panel is up.
class BoosterTutorial final : public Zelmar::Core::Singleton<BoosterTutorial> {
public:
    static constexpr std::string_view IsCompleteBoosterStep = "is_complete_booster_step";
    static constexpr float STEP_DELAY = 0.1f;
    static constexpr float SLOT_ALPHA = 100.0f;
    static constexpr float BUTTON_ALPHA = 200.0f;

    BoosterTutorial();
    ~BoosterTutorial() override;

    void Init() override;
    void BeginTut();
    void StartStep();
    void EndStep();
    engine::Routine IEStartStep(float time);
    // Starts IEStartStep(time) on this tutorial (for callers outside it).
    void StartIEStartStep(float time);
    void SaveProgress();
    bool IsComplete() const { return isComplete; }

    engine::Ref<TutorialMask> tutMask;
    engine::Ref<TutorialText> tutDes;
    engine::Ref<engine::Button> button;
    int32_t step = 0;
    bool isComplete = false;

private:
    // The booster panel's rectangle the step points at, or nullptr.
    static engine::RectTransform* Target(int forStep);
    void Highlight(int forStep, float alpha);
    void SetButtonTaps(bool takesTaps);
};
