#pragma once

#include "gameplay/i_profile.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class RectTransform;
class Transform;
} // namespace engine
class BossLevelUI;
class LevelUnitUI;

// One chapter's map: the level nodes on their path, the avatar standing on
// one of them, the keys collected toward the boss node. Its state lives in
// memory from scene start and goes to the stored settings, under the name
// of its scene object N (N, N + "_Level", N + "_Key"), only on Save, and
// only once Load has read it.
class ChapterUI final : public engine::Behaviour, public IProfile {
public:
    static constexpr float MOVE_SECONDS = 1.0f;
    static constexpr float MOVE_TO_BOSS_SECONDS = 1.5f;
    static constexpr const char* RUN = "Run";
    static constexpr const char* LEVEL_SUFFIX = "_Level";
    static constexpr const char* KEY_SUFFIX = "_Key";

    ChapterUI();
    ~ChapterUI() override;

    void Load() override;
    void Save() override;

    // The stored-settings keys of this chapter.
    std::string StepInfoKey() const;
    std::string LevelKey() const;
    std::string KeyKey() const;

    // Play button, avatar, and the next-level tutorial on the first win.
    void SetInfo();
    // Dresses the map avatar in the skin the player wears.
    void WearChosenSkin();
    // The avatar's node was won.
    void LevelComplete();
    void NotiNewLevel();
    // Perhaps a key after a win: certain when more keys are missing than
    // nodes remain, otherwise a coin toss while fewer than two are held.
    void RandomClaimKey();
    // One more key, sent flying to its slot on the boss node.
    void ReceiveKey();
    // The flown key lands in the bag.
    void AddBossKey();
    // Play is possible exactly on a node not yet complete.
    void UpdatePlayButtonState();
    // Walks the avatar to `level` when the path allows it.
    void MoveAmong(LevelUnitUI* level);
    // The boss node button: from the last node, with three keys, walks to
    // the boss and starts its level.
    void MoveToBoss();
    void Play();

    // Index of `level` in `levels`; -1 when it is not one of them.
    int IndexOf(const LevelUnitUI* level) const;
    // Nodes not complete yet.
    int RemainingNodes() const;

    engine::Ref<engine::Transform> among;
    engine::Ref<engine::RectTransform> keyBag;
    std::vector<engine::Ref<LevelUnitUI>> levels;
    engine::Ref<engine::Animator> amongAnim;
    engine::Ref<BossLevelUI> bossLevel;
    engine::Ref<engine::Button> playBt;
    engine::Ref<LevelUnitUI> currentLevel;
    std::string stepInfo;
    int currentStepId = 0;
    int key = 0;
    bool isMoving = false;

private:
    void PlaceAmong();
    void SetRun(bool run);
    void SetPlayInteractable(bool interactable);
    void ArriveAt(LevelUnitUI* level);
    void ArriveAtBoss();
    // The keys and the controller start on the way on: Play when it can be
    // pressed, else the open boss node from the last node, else the next
    // node along the path.
    void PointFocusAtWayOn();

    // Save writes only what Load read: a map saved before its scene started
    // (a quit on the frame the game scene loads) keeps the stored progress.
    bool loaded = false;
};
