/*
 * Feeds simulated pointer and finger input into the engine and checks who receives it. A press set
 * on the input devices is handled when a frame runs: the hit test picks the topmost graphic that
 * blocks, and the press goes to a handler on it or above it. Buttons then run their listeners,
 * while on-screen controls write into the input state that bound actions read. The pointer's
 * position therefore has to be set before the press, and a frame has to run before results are
 * read. Coordinates are screen units with the centre at (540, 960) and y growing with the anchored
 * offset.
 */
#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/input/on_screen_stick.hpp"
#include "engine/input/touch.hpp"
#include "engine/template.hpp"
#include "engine/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_view.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"
#include "engine/ui/pointer_event_data.hpp"

#include "engine/ui_test_support.hpp"
#include "support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <sstream>

#include <string>
#include <vector>

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Image;
using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionType;
using engine::InputDevices;
using engine::InputState;
using engine::SceneObject;
using engine::Vector2;

namespace {

using EventSystemTest = UiTest;

// Makes the object a button that writes its name down when clicked.
void CountClicks(SceneObject* o, std::vector<std::string>& journal) {
    auto& b = o->AddComponent<Button>();
    // The name is copied, so the entry does not depend on the object when the click comes. The
    // journal is held by reference and must outlive any click on the button.
    b.onClick.Add([&journal, name = o->name] { journal.push_back(name); });
}

TEST_F(EventSystemTest, ButtonClickRunsItsListeners) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 100.0f});
    std::vector<std::string> clicks;
    CountClicks(ok, clicks);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    Tap({100.0f, 100.0f}); // outside
    EXPECT_EQ(clicks.size(), 1u);
}

// Every press is in the trace by the button's name (and its parent's),
// written before the listeners run; a press a disabled button ignores is not.
TEST_F(EventSystemTest, APressedButtonIsTracedByNameBeforeItsListeners) {
    testsupport::TempDir dir;
    // The trace has to be open before the tap, or the press would leave no record to check.
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* plate = MakeImage("Plate", canvas, {400.0f, 300.0f});
    SceneObject* ok = MakeImage("ClaimButton", plate, {200.0f, 100.0f});
    auto& button = ok->AddComponent<Button>();
    // The listener writes a record of its own, so the order of lines in the file shows whether the
    // press was traced before the listeners ran.
    button.onClick.Add([] { engine::Trace::Write("listener", nullptr); });
    Tap({540.0f, 960.0f});
    button.SetInteractable(false);
    Tap({540.0f, 960.0f});
    // Closing comes before reading, so that the records are in the file and not still waiting in a
    // buffer.
    engine::Trace::Close();

    std::vector<nlohmann::json> records;
    std::istringstream in(testsupport::ReadFileText(dir / "trace.jsonl"));
    for (std::string line; std::getline(in, line);) {
        // The trace holds one JSON object per line, so each line is parsed on its own; a
        // half-written line would throw and fail the test.
        records.push_back(nlohmann::json::parse(line));
    }
    // Two taps but two records in total: the first tap gives the button's and the listener's, the
    // second, on the disabled button, gives none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("kind", ""), "button");
    EXPECT_EQ(records[0].value("name", ""), "ClaimButton");
    EXPECT_EQ(records[0].value("parent", ""), "Plate");
    EXPECT_EQ(records[1].value("kind", ""), "listener");
}

// Both images are 300 by 300 around the centre, so the same tap lies over both and the canvas
// order and the groups decide who gets it.
TEST_F(EventSystemTest, PressGoesToTheHigherCanvasAndPassesThroughAGroupThatDoesNotBlock) {
    SceneObject* low = MakeCanvas("Low", 0);
    SceneObject* high = MakeCanvas("High", 10);
    // The higher canvas is made first, so hierarchy order alone would pick the lower one.
    std::vector<std::string> clicks;
    SceneObject* top = MakeImage("Top", high, {300.0f, 300.0f});
    SceneObject* bottom = MakeImage("Bottom", low, {300.0f, 300.0f});
    CountClicks(top, clicks);
    CountClicks(bottom, clicks);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});

    auto& group = top->AddComponent<CanvasGroup>();
    // A group that does not block takes its graphics out of the hit test, so the press falls
    // through to the next canvas instead of being lost.
    group.SetBlocksRaycasts(false);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Bottom"}));

    // A group above the button decides as well.
    group.SetBlocksRaycasts(true);
    // The button's own group blocks again, but one group further up that does not is enough to let
    // the press through.
    high->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks.back(), "Bottom");
}

// Two overlapping buttons lie on two canvases, and each row changes one thing about the upper one.
// What is skipped by the hit test lets the lower button have the click; what is hit but not
// interactable swallows it, so neither fires. Alpha plays no part in the hit test, so a fully
// transparent button still clicks.
TEST_F(EventSystemTest, WhatTakesTouchesAndWhatDoesNot) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // what they change is handed in as arguments.
        void (*change)(SceneObject* canvas, SceneObject* top);
        const char* expected;
    };
    const Case cases[] = {
        {"as built", [](SceneObject*, SceneObject*) {}, "Top"},
        {"not a hit target",
         [](SceneObject*, SceneObject* t) { t->GetComponent<Image>()->SetRaycastTarget(false); }, "Bottom"},
        {"hit-tester off",
         [](SceneObject* c, SceneObject*) { c->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); },
         "Bottom"},
        {"canvas off", [](SceneObject* c, SceneObject*) { c->GetComponent<Canvas>()->SetEnabled(false); },
         "Bottom"},
        {"inactive", [](SceneObject*, SceneObject* t) { t->SetActive(false); }, "Bottom"},
        {"not interactable still blocks",
         [](SceneObject*, SceneObject* t) { t->GetComponent<Button>()->SetInteractable(false); }, ""},
        {"group not interactable still blocks",
         [](SceneObject* c, SceneObject*) { c->AddComponent<CanvasGroup>().SetInteractable(false); }, ""},
        {"transparent still blocks",
         [](SceneObject* c, SceneObject*) { c->AddComponent<CanvasGroup>().SetAlpha(0.0f); }, "Top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh scene, or canvases left from earlier rows would still lie under
        // the tap. The reset also removes the old buttons, whose listeners refer to the journal of
        // a finished pass.
        engine::Engine::Instance().Reset();
        SceneObject* low = MakeCanvas("Low", 0);
        SceneObject* high = MakeCanvas("High", 1);
        std::vector<std::string> clicks;
        SceneObject* top = MakeImage("Top", high, {300.0f, 300.0f});
        CountClicks(top, clicks);
        CountClicks(MakeImage("Bottom", low, {300.0f, 300.0f}), clicks);
        c.change(high, top);
        Tap({540.0f, 960.0f});
        // The first click decides, and a journal without entries stands for a press that neither
        // button took.
        EXPECT_EQ(clicks.empty() ? std::string() : clicks.front(), c.expected);
    }
}

TEST_F(EventSystemTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    SceneObject* root = MakeCanvas("Root", 5);
    SceneObject* other = MakeCanvas("Other", 3);
    // The nested canvas covers the whole screen, so its image overlaps the other canvas's image at
    // the centre.
    SceneObject* nested = MakeRect("Nested", root, {1080.0f, 1920.0f});
    auto& nestedCanvas = nested->AddComponent<Canvas>();
    nested->AddComponent<engine::GraphicRaycaster>();
    std::vector<std::string> clicks;
    CountClicks(MakeImage("InNested", nested, {300.0f, 300.0f}), clicks);
    CountClicks(MakeImage("InOther", other, {300.0f, 300.0f}), clicks);
    // Without an override the parent's order counts, and 5 beats the other canvas's 3.
    EXPECT_EQ(nestedCanvas.EffectiveSortingOrder(), 5);
    Tap({540.0f, 960.0f});
    // With the override on, the nested canvas's own order of 1 counts and puts it below 3, so the
    // same tap now goes to the other canvas.
    nestedCanvas.SetOverrideSorting(true);
    nestedCanvas.SetSortingOrder(1);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"InNested", "InOther"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClickAndPressStateShowsOnTheGraphic) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 100.0f});
    std::vector<std::string> clicks;
    CountClicks(ok, clicks);
    auto* button = ok->GetComponent<Button>();
    // Press and release are driven by hand here, as the state between them has to be looked at.
    InputDevices::SetPointerPosition({540.0f, 960.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(ok->GetComponent<Image>()->tint(), button->colors.pressedColor);
    // The button covers y from 910 to 1010, so the pointer is well outside it at the moment of
    // release. The press still has to end on the button, or it would stay down and keep its
    // pressed colour.
    InputDevices::SetPointerPosition({540.0f, 100.0f});
    InputDevices::SetPointerPressed(false);
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_EQ(ok->GetComponent<Image>()->tint(), button->colors.normalColor);
    button->SetInteractable(false);
    // No frame runs in between: setting the flag on the button itself updates the tint at once.
    // The tint is kept apart from the image's colour, which the transitions must leave alone.
    EXPECT_EQ(ok->GetComponent<Image>()->tint(), button->colors.disabledColor);
    EXPECT_EQ(ok->GetComponent<Image>()->color(), engine::Color::white()) << "the authored colour is kept";
}

// The label is drawn over the button and is hit first, but it has no handler, so the press climbs
// to the nearest parent that has one.
TEST_F(EventSystemTest, ClickOnAChildGraphicGoesToTheButtonAbove) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 100.0f});
    MakeImage("Label", ok, {150.0f, 50.0f});
    std::vector<std::string> clicks;
    CountClicks(ok, clicks);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

TEST_F(EventSystemTest, ListenerDestroyingItsButtonIsSafe) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 100.0f});
    int clicks = 0;
    ok->AddComponent<Button>().onClick.Add([&] {
        ++clicks;
        // This runs in the middle of the button's own click, so the dispatch must cope with its
        // target and the running listener being destroyed. The second tap finds nothing at that
        // place, and the count stays at 1.
        engine::Destroy(ok);
    });
    Tap({540.0f, 960.0f});
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, OnScreenButtonDrivesTheBoundAction) {
    SceneObject* canvas = MakeCanvas("Canvas");
    // An offset of -300 from the centre puts the control at x = 240, where the presses below are
    // aimed.
    SceneObject* left = MakeImage("Left", canvas, {200.0f, 200.0f}, {-300.0f, 0.0f});
    left->AddComponent<engine::OnScreenButton>().SetControlPath("<Keyboard>/a");
    InputActionAsset asset;
    InputAction& movement =
        asset.AddActionMap("Move").AddAction("Movement", InputActionType::Value, "Vector2");
    movement.AddCompositeBinding("2DVector").With("left", "<Keyboard>/a").With("right", "<Keyboard>/d");
    // The action must be enabled before the press, as it is the enabled action that reports being
    // performed or canceled.
    movement.Enable();
    std::vector<Vector2> seen;
    movement.performed.Add(
        [&](const InputAction::CallbackContext& c) { seen.push_back(c.ReadValue<Vector2>()); });
    int canceled = 0;
    movement.canceled.Add([&](const InputAction::CallbackContext&) { ++canceled; });

    InputDevices::SetPointerPosition({240.0f, 960.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    ASSERT_EQ(seen.size(), 1u) << "the press reaches the action in the same frame";
    // The control holds down the key bound to the composite's left part, which makes the vector
    // (-1, 0).
    EXPECT_EQ(seen[0], Vector2(-1.0f, 0.0f));
    InputDevices::SetPointerPressed(false);
    Frames(1);
    EXPECT_EQ(canceled, 1);

    // Hiding the control while it is held lets go of the key.
    InputDevices::SetPointerPressed(true);
    Frames(1);
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/a"));
    // The pointer is still pressed, so no release will come from the input side. The control has
    // to free its key when it is deactivated, or the action would stay held for good.
    left->SetActive(false);
    Frames(1);
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/a"));
    EXPECT_EQ(canceled, 2);
}

// Two fingers at once: one holds "run right" while the other taps "jump",
// each press its own, neither taking the other's away.
TEST_F(EventSystemTest, AFurtherFingerPressesItsOwnControlWhileTheFirstHoldsOn) {
    SceneObject* canvas = MakeCanvas("Canvas");
    // The offsets place the controls at (240, 960), (840, 960) and (540, 1560), far enough apart
    // that no press touches two of them.
    SceneObject* right = MakeImage("Right", canvas, {200.0f, 200.0f}, {-300.0f, 0.0f});
    right->AddComponent<engine::OnScreenButton>().SetControlPath("<Keyboard>/d");
    SceneObject* jump = MakeImage("Jump", canvas, {200.0f, 200.0f}, {300.0f, 0.0f});
    jump->AddComponent<engine::OnScreenButton>().SetControlPath("<Keyboard>/space");
    std::vector<std::string> clicks;
    SceneObject* ok = MakeImage("Ok", canvas, {200.0f, 200.0f}, {0.0f, 600.0f});
    CountClicks(ok, clicks);
    auto held = [](const char* path) { return InputState::Current().IsPressed(path); };
    using Kind = engine::PointerEventKind;

    InputDevices::SetPointerPosition({240.0f, 960.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    // The pointer counts as one finger, and further fingers are addressed by number. Each one
    // keeps its own pressed target.
    InputDevices::SetFinger(1, Kind::Down, {840.0f, 960.0f});
    Frames(1);
    EXPECT_TRUE(held("<Keyboard>/d"));
    EXPECT_TRUE(held("<Keyboard>/space"));
    // The second finger lifts: the jump ends, the run goes on.
    InputDevices::SetFinger(1, Kind::Up, {840.0f, 960.0f});
    Frames(1);
    EXPECT_TRUE(held("<Keyboard>/d"));
    EXPECT_FALSE(held("<Keyboard>/space"));
    // Pressed again, then the first finger lifts: the jump stays held.
    InputDevices::SetFinger(1, Kind::Down, {840.0f, 960.0f});
    Frames(1);
    // Releasing the pointer must end only its own press; finger 1 went down after it and still
    // holds the jump.
    InputDevices::SetPointerPressed(false);
    Frames(1);
    EXPECT_FALSE(held("<Keyboard>/d"));
    EXPECT_TRUE(held("<Keyboard>/space"));
    InputDevices::SetFinger(1, Kind::Up, {840.0f, 960.0f});
    Frames(1);
    EXPECT_FALSE(held("<Keyboard>/space"));

    // A tap by a further finger clicks like the pointer's; an up or a move
    // of a finger that is not down does nothing.
    InputDevices::SetFinger(2, Kind::Up, {540.0f, 1560.0f});
    InputDevices::SetFinger(2, Kind::Move, {540.0f, 1560.0f});
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    // Down and up arrive within one frame, so both must be handled in order. Looking just at the
    // finger's latest state would miss the tap.
    InputDevices::SetFinger(2, Kind::Down, {540.0f, 1560.0f});
    InputDevices::SetFinger(2, Kind::Up, {540.0f, 1560.0f});
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    // The touch library sees every finger down at once.
    InputDevices::SetPointerPressed(true);
    InputDevices::SetFinger(3, Kind::Down, {100.0f, 100.0f});
    Frames(1);
    // The pointer and finger 3 are down; fingers 1 and 2 have been lifted and must no longer be
    // listed.
    EXPECT_EQ(engine::Touch::fingers().size(), 2u);
}

TEST_F(EventSystemTest, OnScreenStickFollowsThePointerWithinItsRange) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* pad = MakeRect("Pad", canvas, {300.0f, 300.0f});
    SceneObject* knob = MakeImage("Knob", pad, {100.0f, 100.0f});
    auto& stick = knob->AddComponent<engine::OnScreenStick>();
    stick.SetControlPath("<Gamepad>/leftStick");
    // The range is both the furthest the knob may travel and the divisor that turns its offset
    // into a stick value.
    stick.movementRange = 50.0f;
    Frames(1);
    InputDevices::SetPointerPosition({540.0f, 960.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    // 25 units to the right of the press, with a range of 50, gives 0.5.
    InputDevices::SetPointerPosition({565.0f, 960.0f});
    Frames(1);
    EXPECT_EQ(InputState::Current().ReadVector2("<Gamepad>/leftStick"), Vector2(0.5f, 0.0f));
    // 100 units up is twice the range, so the offset is cut to 50: the stick reads 1 and the knob
    // stops at 50.
    InputDevices::SetPointerPosition({540.0f, 1060.0f});
    Frames(1);
    EXPECT_EQ(InputState::Current().ReadVector2("<Gamepad>/leftStick"), Vector2(0.0f, 1.0f))
        << "clamped to the range";
    EXPECT_EQ(RectOf(*knob).anchoredPosition(), Vector2(0.0f, 50.0f));
    InputDevices::SetPointerPressed(false);
    // Letting go must bring both back to zero, the value that is read and the knob's place, or the
    // stick would seem to be held.
    Frames(1);
    EXPECT_EQ(InputState::Current().ReadVector2("<Gamepad>/leftStick"), Vector2(0.0f, 0.0f));
    EXPECT_EQ(RectOf(*knob).anchoredPosition(), Vector2(0.0f, 0.0f));
}

// A handler that records what it is told.
class PressProbe final : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(engine::PointerEventData& e) override {
        // The cast drops the fraction, so entries read "down@540" instead of carrying the decimals
        // that a float would print.
        events.push_back("down@" + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnPointerUp(engine::PointerEventData& e) override {
        events.push_back("up@" + std::to_string(static_cast<int>(e.position.x)));
    }
};

// The cell has a probe and a button, and the view around it scrolls. Once the pointer has moved
// far enough, the view takes the press over: the cell gets its pointer-up early and must not
// click.
TEST_F(EventSystemTest, DraggingAScrollViewTakesThePressFromTheCell) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* view = MakeImage("View", canvas, {600.0f, 600.0f});
    view->AddComponent<engine::GridView>();
    SceneObject* cell = MakeImage("Cell", view, {100.0f, 100.0f});
    auto& probe = cell->AddComponent<PressProbe>();
    std::vector<std::string> clicks;
    CountClicks(cell, clicks);
    InputDevices::SetPointerPosition({540.0f, 960.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    InputDevices::SetPointerPosition({545.0f, 960.0f}); // within the drag threshold
    Frames(1);
    EXPECT_EQ(probe.events, std::vector<std::string>{"down@540"});
    // 20 units from the press is past the drag threshold, while the 5 units before were not. The
    // cell is told of the pointer-up here, although the pointer is still down.
    InputDevices::SetPointerPosition({560.0f, 960.0f});
    Frames(1);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down@540", "up@560"}));
    // The pointer is back over the cell when it is released, so position alone would make this a
    // click. The press no longer belongs to the cell, which gets neither a click nor another
    // pointer-up.
    InputDevices::SetPointerPosition({540.0f, 960.0f});
    InputDevices::SetPointerPressed(false);
    Frames(1);
    EXPECT_EQ(probe.events.size(), 2u) << "no second pointer-up";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, RaycastListsHitsTopmostFirst) {
    SceneObject* low = MakeCanvas("Low", 0);
    SceneObject* high = MakeCanvas("High", 2);
    MakeImage("A", low, {300.0f, 300.0f});
    MakeImage("B", low, {300.0f, 300.0f});
    MakeImage("C", high, {300.0f, 300.0f});
    std::vector<engine::RaycastResult> hits;
    // The hit test is called directly, without any input or frame. It lists what lies under the
    // point, ordered by canvas first and by hierarchy within a canvas.
    EventSystem::Instance().RaycastAll({540.0f, 960.0f}, hits);
    // An assertion that stops the test, because the lines below index three entries.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "C");
    EXPECT_EQ(hits[1].gameObject->name, "B") << "later siblings draw on top";
    EXPECT_EQ(hits[2].gameObject->name, "A");
}

} // namespace
