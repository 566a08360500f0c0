#pragma once

#include "ui/anim.hpp"
#include "ui/ui_animator_util.hpp"

#include "core/callback_list.hpp"
#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class Component;
class GraphicRaycaster;
class LayoutGroup;
class RectTransform;
} // namespace engine

namespace Zelmar::UI {

class IUiManager;

// An animated UI element: shows and hides itself through its In and Out
// animations, on real time, and switches its canvas and hit-tester with its
// visibility.
//
// States, given by isVisible and the routine in progress:
//   Hidden  (false, none)          Show → Showing
//   Showing (true,  show routine)  its end → Shown;  Hide → Hiding (final reset skipped)
//   Shown   (true,  none)          Hide → Hiding
//   Hiding  (false, hide routine)  its end → Hidden; Show → Showing (switch-off and deactivation skipped)
// A Show while Showing or Shown and a Hide while Hidden or Hiding change
// nothing. The element's object needs a RectTransform; the canvas, the
// hit-tester and the group-opacity component are added when missing.
class UIElement : public engine::Behaviour {
public:
    using Events = Zelmar::Core::CallbackList<>;

    static constexpr std::string_view LOOP_ANIMATIONS_ID = "UIElementLoopAnimations";
    static constexpr float DISABLE_TIME_BUFFER = 0.05f;

    UIElement();
    ~UIElement() override;

    virtual void SetupElement();
    virtual void Show(bool instantAction);
    virtual void Hide(bool instantAction, bool shouldDisable);
    void Hide(bool instantAction) { Hide(instantAction, disableWhenHidden); }

    // Activate the object first when it is not active in the scene.
    void ShowUiElement() { ExecuteShow(false); }
    void ShowUiElement(bool instantAction) { ExecuteShow(instantAction); }
    void ExecuteShow(bool instantAction);
    void HideUiElement() { ExecuteHide(false); }
    void HideUiElement(bool instantAction) { ExecuteHide(instantAction); }
    void ExecuteHide(bool instantAction) { Hide(instantAction, disableWhenHidden); }

    bool InAnimationsEnabled() const { return inAnimations.Enabled(); }
    bool OutAnimationsEnabled() const { return outAnimations.Enabled(); }

    void ResetBeforeShow(bool resetPosition, bool resetAlpha);
    void ResetRectTransform();
    void ExecuteLayoutFix();
    void MoveToCustomStartPosition();

    // The panel manager found at wake, or nullptr.
    IUiManager* UIManager() const;
    // The element's components, fetched on first use (the canvas, hit-tester
    // and group added when missing). RectTransform is nullptr when the
    // object was not made with one.
    engine::RectTransform* GetRectTransform() const;
    engine::Canvas& GetCanvas();
    engine::GraphicRaycaster& GetGraphicRaycaster();
    engine::CanvasGroup& GetCanvasGroup();

    // The start position shows and hides use.
    engine::Vector3 StartPosition() const {
        return useCustomStartAnchoredPosition ? customStartAnchoredPosition : startPosition;
    }
    bool IsShowing() const { return cShow.Running(); }
    bool IsHiding() const { return cHide.Running(); }
    const std::optional<float>& WaitDelay() const { return waitDelay; }
    const std::optional<float>& WaitDuration() const { return waitDuration; }

    // Authored.
    bool disableWhenHidden = false;
    bool dontDisableCanvasWhenHidden = false;
    bool disableGraphicRaycaster = false;
    bool useCustomStartAnchoredPosition = false;
    engine::Vector3 customStartAnchoredPosition = engine::Vector3::zero();
    bool executeLayoutFix = false;
    bool isVisible = true;
    // The player asked for reduced motion: every element shows and hides
    // with its fade alone, without moving, turning or scaling.
    static inline bool reducedMotion = false;

    Anim inAnimations{AnimationType::In};
    Events OnInAnimationsStart;
    Events OnInAnimationsFinish;
    std::string inAnimationsPresetCategoryName{UIAnimatorUtil::UNCATEGORIZED_CATEGORY_NAME};
    std::string inAnimationsPresetName{UIAnimatorUtil::DEFAULT_PRESET_NAME};
    bool loadInAnimationsPresetAtRuntime = false;

    Anim outAnimations{AnimationType::Out};
    Events OnOutAnimationsStart;
    Events OnOutAnimationsFinish;
    std::string outAnimationsPresetCategoryName{UIAnimatorUtil::UNCATEGORIZED_CATEGORY_NAME};
    std::string outAnimationsPresetName{UIAnimatorUtil::DEFAULT_PRESET_NAME};
    bool loadOutAnimationsPresetAtRuntime = false;

    // Computed.
    bool containsChildUIElements = false;
    engine::Vector3 startPosition = engine::Vector3::zero();
    engine::Vector3 startRotation = engine::Vector3::zero();
    engine::Vector3 startScale = engine::Vector3::one();
    float startAlpha = 1.0f;
    float disableTimeBuffer = DISABLE_TIME_BUFFER;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Copies the authored values; the references are found again on the copy.
    engine::Component* CloneInto(engine::SceneObject& target) const override;
    void CopyAuthoredValuesTo(UIElement& target) const;

private:
    engine::Routine ShowEnumerator(bool instantAction);
    engine::Routine HideEnumerator(bool instantAction, bool shouldDisable);
    engine::Routine InvokeAfter(std::optional<float> wait, const Events& events);
    engine::Routine ShowAgainNextFrame(bool instantAction);
    void SetCanvasHidden();
    void RelayoutGroups();
    void CacheSubtree();

    engine::Ref<engine::Component> uiManager;
    mutable engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    engine::RoutineHandle cShow;
    engine::RoutineHandle cHide;
    std::vector<engine::Ref<engine::Canvas>> childCanvas;
    std::vector<engine::Ref<engine::LayoutGroup>> layoutGroups;
    std::optional<float> waitDelay;
    std::optional<float> waitDuration;
    bool reportedMissingRect = false;
};

} // namespace Zelmar::UI
