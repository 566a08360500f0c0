#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
} // namespace engine
class ChapterUI;

// One level node of a chapter map: its picture follows its state (locked,
// open, complete), its road pieces turn complete with it, and tapping it
// walks the avatar there when the path allows.
class LevelUnitUI final : public engine::Behaviour {
public:
    LevelUnitUI();
    ~LevelUnitUI() override;

    // Marks the node and redraws it; completing it also opens every node
    // it leads to.
    void SetComplete(bool isComplete);
    // Opens (or closes) the node and redraws it; an open node stays as it is.
    void SetUnlock(bool _isUnlock);
    // Shows the new-level highlight while the node is not complete.
    void NotiNewLevel();
    void ShowUnlockEffect(bool isShow);
    // Draws the node's picture, lock and button for its state.
    void UpdateStepState();
    void UpdateRoadState(StepState state);
    // Complete, else Unlock when open, else Lock.
    StepState State() const;
    // True when the avatar on `currentLv` may walk here: forward from a
    // completed node before this one, or back from a node after it.
    bool isConnected(const LevelUnitUI* currentLv) const;
    // The node button: asks the chapter to walk the avatar here.
    void MoveAmong();

    std::vector<engine::Ref<LevelUnitUI>> preStep;
    std::vector<engine::Ref<LevelUnitUI>> nextStep;
    std::vector<engine::Ref<engine::Image>> roadImages;
    engine::Ref<engine::Button> stepButton;
    engine::Ref<engine::Image> stepImage;
    engine::Ref<engine::SceneObject> lockBar;
    engine::Ref<engine::SceneObject> unlockEffect;
    bool isUnlock = false;
    bool isComplete = false;
    engine::Ref<ChapterUI> chapter;
};
