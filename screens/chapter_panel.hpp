#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"

#include <vector>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Transform;
} // namespace engine
class ChapterUI;
class WinGameEvent;

// The chapter map between levels: shows the chapter the profile stands in,
// marks the won node complete, hands out keys toward the boss node, and
// starts the profile's next level from its play button. Once the profile
// has gone past the last chapter, the last map stays up with every chapter
// shown complete and nothing left to play.
class ChapterPanel final : public Zelmar::UI::BaseUI {
public:
    static constexpr float KEY_FLIGHT_SECONDS = 1.0f;
    // Scale of the flying key when it reaches its slot.
    static constexpr float KEY_SLOT_SCALE = 0.15f;

    ChapterPanel();
    ~ChapterPanel() override;

    // Shows the panel with the current chapter's map; on return from a win
    // or from the lose panel's home button.
    void SetInfo();
    // Writes every chapter's map to the stored settings (pause and quit).
    void SaveChapterData();
    // After a win: perhaps a key for the current chapter.
    void RandomKey();
    // Announces a new key that will fly to `trans`, a slot of the boss node.
    void ReceiveKey(engine::Transform* trans);
    // The key popup's button: the key flies into its slot.
    void KeyEffect();
    void OnClickPlay();
    void OnSkinClicked();
    void ShowTutorial();
    void HideTut();
    engine::RectTransform* GetButtonPlay() const;
    // The second node of the first chapter; nullptr when it has none.
    engine::RectTransform* GetStep2Transform() const;
    engine::RectTransform* GetKeyBag() const;
    void UpdatePlayBtState(bool result);

    // The chapter shown, or nullptr once every chapter is complete.
    ChapterUI* CurrentChapter() const;
    // The profile has won the last level of the last chapter.
    bool IsEveryChapterComplete() const;

    std::vector<engine::Ref<ChapterUI>> chapters;
    engine::Ref<engine::RectTransform> keyIcon;
    engine::Ref<engine::SceneObject> keyPopup;
    engine::Ref<engine::RectTransform> tut;
    engine::Ref<engine::Button> playBt;
    int currentChapter = 1;
    engine::Ref<engine::Transform> keyTargetPos;
    // Shown instead of play once every chapter is complete.
    engine::Ref<engine::SceneObject> allCompleteInfo;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void WinGameHandle(const WinGameEvent& e);
    void KeyLanded();
    ChapterUI* Chapter(int number) const;
};
