// A button's pressable state is derived from the canvas groups above it and
// cached; every change those groups or the hierarchy can go through must
// show on the button's graphic by the next frame. Component lookups by type
// go by kind bits, which must never confuse sibling classes.

#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

#include "engine/ui_test_support.hpp"

#include <functional>
#include <string>
#include <vector>

using engine::Button;
using engine::CanvasGroup;
using engine::Image;
using engine::SceneObject;

namespace {

using CachedStateTest = UiTest;

// A fresh group allows interaction, so the button starts out pressable; the locked group sits on a
// sibling branch and has no say until the row moves under it. The steps run on one scene, each
// starting from what the one before it left, so moving or dropping a row can change what the later
// rows should expect.
TEST_F(CachedStateTest, ButtonFollowsEveryChangeOfTheGroupsAboveIt) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {400.0f, 400.0f});
    SceneObject* row = MakeRect("Row", panel, {400.0f, 100.0f});
    SceneObject* ok = MakeImage("Ok", row, {200.0f, 100.0f});
    SceneObject* locked = MakeRect("Locked", canvas, {400.0f, 400.0f});
    locked->AddComponent<CanvasGroup>().SetInteractable(false);
    auto& button = ok->AddComponent<Button>();
    auto& panelGroup = panel->AddComponent<CanvasGroup>();
    Frames(1);
    ASSERT_TRUE(button.IsInteractable());

    struct Step {
        std::string what;
        std::function<void()> change;
        bool interactable;
    };
    // Set by the third step and read by later ones: the lambdas capture the variable by reference
    // and so see the group when they run, not when the table is built. The sixth step destroys the
    // group, so no step after it may use this pointer.
    CanvasGroup* rowGroup = nullptr;
    const std::vector<Step> steps = {
        {"the panel's group turns off", [&] { panelGroup.SetInteractable(false); }, false},
        {"the panel's group turns on again", [&] { panelGroup.SetInteractable(true); }, true},
        {"a locked group is added on the row",
         [&] {
             rowGroup = &row->AddComponent<CanvasGroup>();
             rowGroup->SetInteractable(false);
         },
         false},
        {"the row's group ignores the groups above and allows",
         [&] {
             // The panel is turned off in the same step, so the button can be pressable here only
             // because the row's group cuts it off from the groups above. It also sets up the next
             // step: once the row listens again, the panel's refusal counts.
             panelGroup.SetInteractable(false);
             rowGroup->SetInteractable(true);
             rowGroup->SetIgnoreParentGroups(true);
         },
         true},
        {"the row's group stops ignoring its parents", [&] { rowGroup->SetIgnoreParentGroups(false); }, false},
        {"the row's group is destroyed and the panel allows again",
         [&] {
             engine::Destroy(rowGroup);
             panelGroup.SetInteractable(true);
         },
         true},
        {"the row moves under a locked parent", [&] { row->transform().SetParent(&locked->transform()); }, false},
        {"the row moves back", [&] { row->transform().SetParent(&panel->transform()); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(button.IsInteractable(), step.interactable) << step.what;
        // The tint is checked beside the flag because the button could answer correctly while its
        // graphic still showed the previous state.
        EXPECT_EQ(ok->GetComponent<Image>()->tint(),
                  step.interactable ? button.colors.normalColor : button.colors.disabledColor)
            << step.what;
    }
}

TEST_F(CachedStateTest, SpriteSwapShowsEachStateOnce) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 100.0f});
    auto& group = canvas->AddComponent<CanvasGroup>();
    auto& button = ok->AddComponent<Button>();
    button.disabledSprite = "a_rather_long_disabled_sprite_name";
    button.SetTransition(engine::Selectable::Transition::SpriteSwap);
    auto* image = ok->GetComponent<Image>();
    Frames(2);
    EXPECT_EQ(image->overrideSprite(), "");
    // The group sits on the canvas, so the swap has to reach the button through the hierarchy and
    // not through a call on the button itself.
    group.SetInteractable(false);
    Frames(2);
    EXPECT_EQ(image->overrideSprite(), button.disabledSprite);
    // The button is disabled before and after this edit, so a cache keyed on the state alone would
    // go on showing the old name.
    button.disabledSprite = "grey";
    Frames(1);
    EXPECT_EQ(image->overrideSprite(), "grey") << "an edited sprite shows without a state change";
}

TEST_F(CachedStateTest, AButtonAwayWhileItsGroupChangedShowsTheNewStateWhenBack) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {400.0f, 400.0f});
    SceneObject* ok = MakeImage("Ok", panel, {200.0f, 100.0f});
    auto& group = panel->AddComponent<CanvasGroup>();
    auto& button = ok->AddComponent<Button>();
    auto* image = ok->GetComponent<Image>();
    Frames(1);
    struct Step {
        std::string what;
        std::function<void()> away;
        std::function<void()> back;
    };
    const std::vector<Step> steps = {
        {"the button disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); }},
        {"its object deactivated", [&] { ok->SetActive(false); }, [&] { ok->SetActive(true); }},
        {"the panel deactivated", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
    };
    // Starts at a new group's default and flips once per row, so the rows expect false, true and
    // false. Each row therefore ends in the opposite of what the button last showed, and a stale
    // cached state cannot pass by luck.
    bool allow = true;
    for (const Step& step : steps) {
        step.away();
        // This frame lets the absence take hold before the group changes. In the third row the
        // group itself sits on the deactivated panel, so its change has to count even though its
        // own object is inactive.
        Frames(1);
        allow = !allow;
        group.SetInteractable(allow);
        Frames(2); // the groups' change is seen while the button is away
        step.back();
        Frames(1);
        EXPECT_EQ(button.IsInteractable(), allow) << step.what;
        EXPECT_EQ(image->tint(), allow ? button.colors.normalColor : button.colors.disabledColor) << step.what;
    }
}

TEST_F(CachedStateTest, LookupsByKindTellRelatedClassesApart) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* o = MakeImage("Control", canvas, {200.0f, 100.0f});
    auto& slider = o->AddComponent<engine::Slider>();
    EXPECT_EQ(o->GetComponent<Button>(), nullptr) << "a slider is a selectable, not a button";
    // A lookup by a base class has to find the derived component, and the pointer must be the same
    // object that was added.
    EXPECT_EQ(o->GetComponent<engine::Selectable>(), &slider);
    EXPECT_EQ(o->GetComponent<engine::Graphic>(), o->GetComponent<Image>());
    EXPECT_EQ(o->GetComponent<engine::Text>(), nullptr);
    EXPECT_NE(o->GetComponent<engine::Behaviour>(), nullptr);
    EXPECT_EQ(o->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<engine::RectTransform>(), &RectOf(*canvas));
    // An object made outside any canvas has a plain transform. The lookup for the derived rect
    // transform must fail on it, while the one for the base class succeeds.
    SceneObject* plain = SceneObject::Create("Plain");
    EXPECT_EQ(plain->GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_EQ(plain->GetComponent<engine::Transform>(), &plain->transform());
}

} // namespace
