/*
 * Drives input actions through simulated devices and checks the values, phases and callbacks that
 * come out. A test sets a control on InputDevices, runs a frame so that the engine polls it, and
 * then reads the action or a Journal attached to it. The actions come from JSON or are built in
 * code, and they report nothing until they are enabled. Disabling is the exception to the wait for
 * a frame: it cancels an action in progress at once.
 */
#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_state.hpp"
#include "engine/time.hpp"

#include "engine/engine_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionPhase;
using engine::InputActionType;
using engine::InputDevices;
using engine::LogLevel;
using engine::Vector2;

namespace {

// The player's actions as the game authors them.
const char* PLAYER_ACTIONS = R"({
  "name": "PlayerAction",
  "maps": [{
    "name": "Move",
    "actions": [
      {"name": "TurnLeft", "type": "Button"},
      {"name": "TurnRight", "type": "Button"},
      {"name": "Jump", "type": "Button"},
      {"name": "Movement", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true}
    ],
    "bindings": [
      {"path": "<Keyboard>/a", "action": "TurnLeft"},
      {"path": "<Keyboard>/space", "action": "Jump"},
      {"path": "<Keyboard>/d", "action": "TurnRight"},
      {"name": "2D Vector", "path": "2DVector", "action": "Movement", "isComposite": true},
      {"name": "up", "path": "", "action": "Movement", "isPartOfComposite": true},
      {"name": "down", "path": "", "action": "Movement", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "action": "Movement", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "action": "Movement", "isPartOfComposite": true},
      {"path": "<Gamepad>/dpad", "action": "Movement"}
    ]
  }]
})";

// Writes down every callback of an action with the value it read.
struct Journal {
    struct Entry {
        InputActionPhase phase;
        Vector2 value;
        int64_t frame;
        std::string control;
    };
    std::vector<Entry> entries;

    // One listener serves all three events, so the entries keep the order in which the callbacks
    // came, across phases.
    void Attach(InputAction& a) {
        auto note = [this](const InputAction::CallbackContext& c) {
            // A scalar goes into x, so buttons and vectors share one kind of entry: a pressed
            // button is noted as (1, 0).
            Vector2 v =
                c.action()->valueIsVector() ? c.ReadValue<Vector2>() : Vector2{c.ReadValue<float>(), 0.0f};
            entries.push_back({c.phase(), v, engine::Time::frameCount, c.controlPath()});
        };
        a.started.Add(note);
        a.performed.Add(note);
        a.canceled.Add(note);
    }
    int Count(InputActionPhase p) const {
        int n = 0;
        for (const auto& e : entries) {
            n += e.phase == p ? 1 : 0;
        }
        return n;
    }
};

class InputActionTest : public EngineTest {
protected:
    // The base comes first, because it resets the engine and installs the log before the asset is
    // loaded. An action is found by "map/action" or by its bare name. A failed assertion here
    // keeps the test body from running on a null pointer.
    void SetUp() override {
        EngineTest::SetUp();
        asset = InputActionAsset::FromJson(PLAYER_ACTIONS);
        ASSERT_NE(asset, nullptr);
        movement = asset->FindAction("Move/Movement");
        jump = asset->FindAction("Jump");
        ASSERT_NE(movement, nullptr);
        ASSERT_NE(jump, nullptr);
    }
    // Owns the actions. The two pointers below lead into it and dangle once it is destroyed.
    std::unique_ptr<InputActionAsset> asset;
    InputAction* movement = nullptr;
    InputAction* jump = nullptr;
};

TEST_F(InputActionTest, CompositeGivesMinusOneWhileAIsHeldAndCancelsToZeroOnRelease) {
    Journal journal;
    journal.Attach(*movement);
    // Enables every action of the map. TurnLeft shares the A key, but the journal listens to the
    // movement alone.
    asset->FindActionMap("Move")->Enable();
    // A frame with no key held, so the press below is a change the action sees and not a state it
    // finds when enabled.
    Frames(1);

    InputDevices::Press("<Keyboard>/a");
    Frames(1);
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(-1.0f, 0.0f));
    // Started and performed both come in the frame of the press, in that order.
    ASSERT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries[0].phase, InputActionPhase::Started);
    EXPECT_EQ(journal.entries[1].phase, InputActionPhase::Performed);
    EXPECT_EQ(journal.entries[1].value, Vector2(-1.0f, 0.0f));
    // The callback names the key that moved, not the composite it is part of.
    EXPECT_EQ(journal.entries[1].control, "<Keyboard>/a");

    Frames(3); // holding changes nothing
    EXPECT_EQ(journal.entries.size(), 2u);

    InputDevices::Release("<Keyboard>/a");
    Frames(1);
    ASSERT_EQ(journal.entries.size(), 3u);
    EXPECT_EQ(journal.entries[2].phase, InputActionPhase::Canceled);
    // The cancel already carries the value after the release, so a listener that just stores what
    // it reads comes to rest at zero.
    EXPECT_EQ(journal.entries[2].value, Vector2(0.0f, 0.0f));
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
    // Waiting, not disabled: the action is still enabled and can start again.
    EXPECT_EQ(movement->phase(), InputActionPhase::Waiting);
}

TEST_F(InputActionTest, MovementValuesForKeysAndDpad) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        Vector2 dpad;
        Vector2 expected;
    };
    const std::vector<Case> cases = {
        {"d", {"<Keyboard>/d"}, {}, {1.0f, 0.0f}},
        {"a and d cancel out", {"<Keyboard>/a", "<Keyboard>/d"}, {}, {0.0f, 0.0f}},
        {"dpad left", {}, {-1.0f, 0.0f}, {-1.0f, 0.0f}},
        {"dpad diagonal has length 1", {}, {1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the controls held by the case before; otherwise D from the first case would
        // still count in the later ones. The asset is loaded after the reset, so it belongs to the
        // new state.
        engine::Engine::Instance().Reset();
        auto a = InputActionAsset::FromJson(PLAYER_ACTIONS);
        InputAction* m = a->FindAction("Movement");
        m->Enable();
        for (const char* k : c.keys) {
            InputDevices::Press(k);
        }
        // Set even when it is zero: an idle dpad must not hide the keys bound to the same action.
        InputDevices::Set("<Gamepad>/dpad", c.dpad);
        Frames(1);
        Vector2 v = m->ReadValue<Vector2>();
        // The composite adds its parts, so A and D give -1 + 1 = 0. A dpad at (1, 1) has length
        // 1.414 and is scaled to length 1, which makes each part 0.7071.
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST_F(InputActionTest, ButtonFiresStartedAndPerformedOnPressAndCanceledOnRelease) {
    Journal journal;
    journal.Attach(*jump);
    jump->Enable();
    InputDevices::Press("<Keyboard>/space");
    Frames(1);
    // True for the frame of the press alone, while IsPressed lasts as long as the key is held.
    EXPECT_TRUE(jump->WasPressedThisFrame());
    EXPECT_TRUE(jump->IsPressed());
    EXPECT_EQ(journal.Count(InputActionPhase::Started), 1);
    EXPECT_EQ(journal.Count(InputActionPhase::Performed), 1);
    Frames(1);
    EXPECT_FALSE(jump->WasPressedThisFrame());
    InputDevices::Release("<Keyboard>/space");
    Frames(1);
    EXPECT_TRUE(jump->WasReleasedThisFrame());
    EXPECT_EQ(journal.Count(InputActionPhase::Canceled), 1);
}

TEST_F(InputActionTest, ControlHeldAtEnableFiresOnlyWithTheInitialStateCheck) {
    // Both keys go down and a frame passes before either action is enabled, so neither action sees
    // the press itself.
    InputDevices::Press("<Keyboard>/space");
    InputDevices::Press("<Keyboard>/d");
    Frames(1);
    Journal jumps;
    Journal moves;
    jumps.Attach(*jump);
    moves.Attach(*movement);
    jump->Enable();     // no initial state check: ignored until released
    movement->Enable(); // initial state check: fires at the next poll
    Frames(1);
    EXPECT_TRUE(jumps.entries.empty());
    ASSERT_EQ(moves.Count(InputActionPhase::Performed), 1);
    // D is the right part of the composite, hence (1, 0).
    EXPECT_EQ(moves.entries.back().value, Vector2(1.0f, 0.0f));

    // This release fires nothing, but it ends the wait: the next press of the key counts as a new
    // one.
    InputDevices::Release("<Keyboard>/space");
    Frames(1);
    EXPECT_TRUE(jumps.entries.empty()) << "a press the action never saw is not cancelled";
    InputDevices::Press("<Keyboard>/space");
    Frames(1);
    EXPECT_EQ(jumps.Count(InputActionPhase::Started), 1);
}

TEST_F(InputActionTest, DisablingAnActionInProgressCancelsIt) {
    Journal journal;
    journal.Attach(*movement);
    movement->Enable();
    InputDevices::Press("<Keyboard>/a");
    Frames(1);
    movement->Disable();
    // No frame runs between disabling and this check, so the cancel has to come from Disable
    // itself.
    EXPECT_EQ(journal.Count(InputActionPhase::Canceled), 1);
    EXPECT_EQ(movement->phase(), InputActionPhase::Disabled);
    InputDevices::Release("<Keyboard>/a");
    Frames(1);
    EXPECT_EQ(journal.Count(InputActionPhase::Canceled), 1) << "a disabled action reports nothing";
}

TEST_F(InputActionTest, ListenerMayDestroyTheAssetDuringACallback) {
    int performed = 0;
    // Started comes before performed in the same frame, so the asset dies with one callback still
    // due. That callback must be dropped, and the movement pointer may not be used from here on.
    movement->started.Add([&](const InputAction::CallbackContext&) { asset.reset(); });
    movement->performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
    movement->Enable();
    InputDevices::Press("<Keyboard>/d");
    // The second frame shows that later polls do not reach the destroyed action either.
    Frames(2);
    EXPECT_EQ(asset, nullptr);
    EXPECT_EQ(performed, 0) << "nothing runs on a destroyed action";
}

TEST_F(InputActionTest, ActionsBuiltInCodeMatchTheLoadedOnes) {
    InputActionAsset built("Built");
    InputAction& m = built.AddActionMap("Move").AddAction("Movement", InputActionType::Value, "Vector2");
    // Part names match whatever their case: "Left" here, "left" in the JSON. Up and down are left
    // out, which gives the same result as the empty paths there.
    m.AddCompositeBinding("2DVector").With("Left", "<Keyboard>/a").With("Right", "<Keyboard>/d");
    m.AddBinding("<Gamepad>/dpad");
    built.Enable();
    movement->Enable();
    InputDevices::Press("<Keyboard>/d");
    Frames(1);
    EXPECT_EQ(m.ReadValue<Vector2>(), movement->ReadValue<Vector2>());
    EXPECT_EQ(m.ReadValue<Vector2>(), Vector2(1.0f, 0.0f));
}

TEST_F(InputActionTest, DeviceListAndBindingMaskRestrictTheBindings) {
    movement->Enable();
    // Devices are named without the angle brackets of a path. D stays held to the end of this
    // test, so a keyboard binding that slipped through would show as an x of 1.
    asset->SetDevices(std::vector<std::string>{"Gamepad"});
    InputDevices::Press("<Keyboard>/d");
    Frames(1);
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
    InputDevices::Set("<Gamepad>/dpad", Vector2{0.0f, -1.0f});
    Frames(1);
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(0.0f, -1.0f));

    // Lifts the device limit first, so the mask alone must silence both the held key and the dpad.
    asset->SetDevices(std::nullopt);
    asset->SetBindingMask(std::string("Touch")); // no binding is in that group
    InputDevices::Set("<Gamepad>/dpad", Vector2{0.0f, 1.0f});
    Frames(1);
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
}

TEST_F(InputActionTest, BadAssetsAndBindingsAreReported) {
    // A fault at the top of the file yields no asset at all, unlike the faults in single entries
    // further down.
    EXPECT_EQ(InputActionAsset::FromJson("[1, 2]", "broken.json"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error,
                         "broken.json: expected an object at the top of the file, got a list; no input actions were read"),
              1);
    EXPECT_EQ(InputActionAsset::FromJson("{\"name\": \"x\"}", "no_maps.json"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error, "no_maps.json: /maps: missing, expected a list; no input actions were read"), 1);

    // Good entries are mixed with the bad ones, which shows that reading goes on past each fault.
    // The second argument is the name the messages begin with.
    auto a = InputActionAsset::FromJson(R"({"maps": [{"name": "M",
        "actions": [{"name": "Fire"}, {"name": "Aim", "type": "Stick"}, {"type": "Value"}, 3],
        "bindings": [{"path": "<Keyboard>/nope", "action": "Fire"},
                     {"path": "<Keyboard>/f", "action": "Missing"},
                     {"path": "<Keyboard>/f", "action": "fire"},
                     {"path": "<Keyboard>/g", "isPartOfComposite": true},
                     {"path": 7, "action": "Fire"}]},
        {"name": ""}]})", "actions.json");
    ASSERT_NE(a, nullptr);
    // Each bad entry is named by its place; the rest of the asset is read.
    for (const char* fault : {
             "actions.json: /maps/0/actions/1/type: expected a value name of the enumeration, got \"Stick\"",
             "actions.json: /maps/0/actions/2/name: missing, expected a text",
             "actions.json: /maps/0/actions/3: expected an object, got 3",
             "actions.json: /maps/0/bindings/1/action: expected the name of an action of map \"M\", got \"Missing\"",
             "actions.json: /maps/0/bindings/3/isPartOfComposite: a composite part needs a composite binding before it",
             "actions.json: /maps/0/bindings/4/path: expected a text, got 7",
             "actions.json: /maps/1/name: expected a name that is not empty, got \"\"",
         }) {
        EXPECT_EQ(log->Count(LogLevel::Warning, fault), 1) << fault;
    }
    // Each fault above was found once, so a total of 7 means that no good entry was reported.
    // "Fire" has no type and still draws no warning.
    EXPECT_EQ(log->Count(LogLevel::Warning, "actions.json: /"), 7);
    ASSERT_NE(a->FindAction("M/Aim"), nullptr) << "an unknown type reads as a button";
    EXPECT_EQ(a->FindAction("M/Aim")->type(), InputActionType::Button);
    // Names are matched without regard to case: "FIRE" finds "Fire", and the binding for "fire"
    // belongs to it as well.
    InputAction* fire = a->FindAction("M/FIRE");
    ASSERT_NE(fire, nullptr);
    fire->Enable();
    // The unknown key is not among the seven faults counted above. It has its own single warning
    // once the action is enabled.
    EXPECT_EQ(log->Count(LogLevel::Warning, "<Keyboard>/nope"), 1);
    InputDevices::Press("<Keyboard>/f");
    Frames(1);
    EXPECT_TRUE(fire->IsPressed()) << "the good binding still works";
}

TEST_F(InputActionTest, ReadingTheWrongValueTypeIsReportedOnce) {
    jump->Enable();
    InputDevices::Press("<Keyboard>/space");
    Frames(1);
    EXPECT_EQ(jump->ReadValue<float>(), 1.0f);
    // The wrong type still gives a usable value, the button's 1 in x. The second read is there to
    // show that the error is not repeated.
    EXPECT_EQ(jump->ReadValue<Vector2>(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(jump->ReadValue<Vector2>(), Vector2(1.0f, 0.0f));
    // One error after three reads: the float read was right, and the two vector reads share a
    // single report.
    EXPECT_EQ(log->Count(LogLevel::Error, "Jump"), 1);
}

} // namespace
