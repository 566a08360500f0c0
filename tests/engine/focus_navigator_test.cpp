// Keyboard and controller focus over a small fixture panel: where each step
// goes, what presses and backs out, and when the focus shows at all.
#include "engine/input/input_capture.hpp"
#include "engine/input/input_system.hpp"
#include "engine/template.hpp"
#include "engine/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_geometry.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/focus_scope.hpp"

#include "engine/ui_test_support.hpp"
#include "support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using engine::Button;
using engine::FocusGeometry;
using engine::FocusNavigator;
using engine::FocusScope;
using engine::InputDevices;
using engine::Rect;
using engine::SceneObject;
using Dir = FocusGeometry::Direction;

namespace {

// Two rows of three, and a wide button under them:
//   0 1 2
//   3 4 5
//     6
std::vector<Rect> Grid() {
    std::vector<Rect> r;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            r.emplace_back(100.0f + 300.0f * static_cast<float>(col), 1400.0f - 300.0f * static_cast<float>(row),
                           200.0f, 200.0f);
        }
    }
    r.emplace_back(250.0f, 700.0f, 500.0f, 150.0f);
    return r;
}

TEST(FocusGeometryTest, StepsGoToTheNearestAheadAndWrapOnlyAlongTheirRowOrColumn) {
    struct Case {
        int from;
        Dir direction;
        int expected;
    };
    const Case cases[] = {
        {0, Dir::Right, 1}, {1, Dir::Right, 2}, {0, Dir::Down, 3},  {4, Dir::Up, 1},
        {5, Dir::Left, 4},  {4, Dir::Down, 6},  {3, Dir::Down, 6},  {6, Dir::Up, 4},
        // Nothing ahead: round to the far end of the same row or column.
        {2, Dir::Right, 0}, {3, Dir::Left, 5},  {0, Dir::Up, 3},    {1, Dir::Up, 6},
        // Nothing ahead and nothing in line behind: the focus stays.
        {6, Dir::Left, 6},  {6, Dir::Right, 6}, {6, Dir::Down, 1},
    };
    const std::vector<Rect> rects = Grid();
    for (const Case& c : cases) {
        EXPECT_EQ(FocusGeometry::Next(rects, c.from, c.direction), c.expected)
            << "from " << c.from << " direction " << static_cast<int>(c.direction);
    }
    EXPECT_EQ(FocusGeometry::First(rects), 0);
    EXPECT_EQ(FocusGeometry::First({}), -1);
    // A wide control below a small one off its centre is straight below it,
    // nearer than a small one farther down in line (a volume's "-" over the
    // mute switch; a map node at the end of a row over Play).
    const std::vector<Rect> offCentre{Rect(100.0f, 1000.0f, 100.0f, 100.0f), Rect(130.0f, 800.0f, 600.0f, 100.0f),
                                      Rect(100.0f, 500.0f, 100.0f, 100.0f)};
    EXPECT_EQ(FocusGeometry::Next(offCentre, 0, Dir::Down), 1);
    EXPECT_EQ(FocusGeometry::Next(offCentre, 1, Dir::Down), 2);
    // A lost focus starts again at the first control.
    EXPECT_EQ(FocusGeometry::Next(rects, -1, Dir::Down), 0);
    EXPECT_EQ(FocusGeometry::Next({Rect(0, 0, 10, 10)}, 0, Dir::Up), 0);
}

// A panel of three buttons: Left and Right side by side on top, Ok below,
// Ok first and Right the way back.
class FocusNavigatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        panel = MakeImage("Panel", canvas, {900.0f, 900.0f});
        left = AddButton("Left", panel, {-200.0f, 200.0f});
        right = AddButton("Right", panel, {200.0f, 200.0f});
        ok = AddButton("Ok", panel, {0.0f, -200.0f});
        FocusScope::On(*panel).AddMain(*ok).AddBack(*right);
        Frames(1);
    }
    Button* AddButton(const std::string& name, SceneObject* parent, engine::Vector2 at) {
        SceneObject* o = MakeImage(name, parent, {250.0f, 120.0f}, at);
        auto& b = o->AddComponent<Button>();
        b.onClick.Add([this, name] { clicks.push_back(name); });
        return &b;
    }
    void Press(const char* path) {
        InputDevices::Press(path);
        Frames(1);
        InputDevices::Release(path);
        Frames(1);
    }
    std::string Focused() const {
        const Button* b = FocusNavigator::Instance().focused();
        return b != nullptr ? b->gameObject().name : "";
    }
    // The ring is on screen under the focused button.
    bool RingShown() const {
        const Button* b = FocusNavigator::Instance().focused();
        if (b == nullptr) {
            return false;
        }
        const engine::Transform* ring = b->transform().Find("FocusRing");
        return ring != nullptr && ring->gameObject().activeInHierarchy();
    }

    SceneObject* canvas = nullptr;
    SceneObject* panel = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    Button* ok = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, KeysAndControllerMoveThePressAndBackOutTheSameWay) {
    struct Device {
        const char* up;
        const char* right;
        const char* down;
        const char* submit;
        const char* back;
    };
    const Device devices[] = {
        {"<Keyboard>/upArrow", "<Keyboard>/rightArrow", "<Keyboard>/downArrow", "<Keyboard>/enter",
         "<Keyboard>/escape"},
        {"<Gamepad>/dpad/up", "<Gamepad>/dpad/right", "<Gamepad>/dpad/down", "<Gamepad>/buttonSouth",
         "<Gamepad>/buttonEast"},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.submit);
        FocusNavigator::Instance().Hide();
        clicks.clear();
        // Hidden until a key: the main button holds it.
        FocusNavigator::Instance().Refresh();
        EXPECT_EQ(Focused(), "Ok");
        EXPECT_FALSE(RingShown());
        // The first step shows the focus where it is.
        Press(d.up);
        EXPECT_EQ(Focused(), "Ok");
        EXPECT_TRUE(RingShown());
        Press(d.up);
        EXPECT_EQ(Focused(), "Left");
        Press(d.right);
        EXPECT_EQ(Focused(), "Right");
        EXPECT_TRUE(RingShown());
        // Round along the row, then down to Ok, where down stays.
        Press(d.right);
        EXPECT_EQ(Focused(), "Left");
        Press(d.down);
        EXPECT_EQ(Focused(), "Ok");
        Press(d.down);
        EXPECT_EQ(Focused(), "Ok");
        Press(d.submit);
        InputDevices::Press(d.back);
        Frames(1);
        EXPECT_TRUE(FocusNavigator::Instance().backTakenThisFrame());
        InputDevices::Release(d.back);
        Frames(1);
        EXPECT_FALSE(FocusNavigator::Instance().backTakenThisFrame());
        EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Right"}));
    }
}

// A panel whose way on changes while it shows names a new main button: the
// focus goes there, also from where the player had moved it; naming the
// same buttons again leaves the player's choice alone.
TEST_F(FocusNavigatorTest, ANewMainButtonTakesTheFocusTheSameOneDoesNot) {
    FocusScope& scope = *panel->GetComponent<FocusScope>();
    Press("<Keyboard>/upArrow");
    Press("<Keyboard>/upArrow");
    ASSERT_EQ(Focused(), "Left");
    scope.SetMain({ok});
    Frames(1);
    EXPECT_EQ(Focused(), "Left") << "the same main button as before";
    scope.SetMain({right, ok});
    Frames(1);
    EXPECT_EQ(Focused(), "Right");
    EXPECT_TRUE(RingShown());
    right->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(Focused(), "Ok") << "the next of the list while the first cannot be pressed";
}

TEST_F(FocusNavigatorTest, SpaceAndTheStickWorkAndAPointerPressHidesTheRing) {
    Press("<Keyboard>/space");
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    EXPECT_TRUE(RingShown());
    // A stick held over steps once, and again only after it comes back.
    InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{0.0f, 1.0f});
    Frames(3);
    EXPECT_EQ(Focused(), "Left");
    InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{0.0f, 0.0f});
    Frames(1);
    InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{0.9f, 0.1f});
    Frames(1);
    EXPECT_EQ(Focused(), "Right");
    InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{0.0f, 0.0f});
    Frames(1);
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(FocusNavigator::Instance().visible());
    EXPECT_FALSE(RingShown());
}

TEST_F(FocusNavigatorTest, APressByKeyIsTracedLikeATap) {
    testsupport::TempDir dir;
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    Press("<Keyboard>/rightArrow");
    Press("<Keyboard>/upArrow");
    Press("<Keyboard>/rightArrow");
    Press("<Keyboard>/enter");
    engine::Trace::Close();
    std::vector<std::string> kinds;
    std::string pressed;
    std::istringstream in(testsupport::ReadFileText(dir / "trace.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json r = nlohmann::json::parse(line);
        kinds.push_back(r.value("kind", ""));
        if (r.value("kind", "") == "button") {
            pressed = r.value("name", "") + "/" + r.value("parent", "");
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"focus", "focus", "focus", "button"}));
    EXPECT_EQ(pressed, "Right/Panel");
}

TEST_F(FocusNavigatorTest, OnlyTheTopmostPanelThatCanBeTappedTakesTheKeys) {
    // A popup on a higher canvas with its own scope takes the focus.
    SceneObject* high = MakeCanvas("High", 10);
    SceneObject* popup = MakeImage("Popup", high, {600.0f, 400.0f}, {0.0f, 600.0f});
    Button* collect = AddButton("Collect", popup, {0.0f, 0.0f});
    FocusScope::On(*popup).AddMain(*collect);
    Press("<Keyboard>/enter");
    EXPECT_EQ(clicks, std::vector<std::string>{"Collect"});
    // It has no way back: Esc is left to others.
    EXPECT_FALSE(FocusNavigator::Instance().HasBackAction());
    Press("<Keyboard>/escape");
    EXPECT_EQ(clicks.size(), 1u);
    // Gone, the panel under it has the keys again, from its main button.
    popup->SetActive(false);
    Press("<Keyboard>/enter");
    EXPECT_EQ(clicks.back(), "Ok");
    EXPECT_TRUE(FocusNavigator::Instance().HasBackAction());

    // A blocker over everything (no scope of its own) leaves nothing to focus.
    SceneObject* blocker = MakeImage("Blocker", high, {1080.0f, 1920.0f});
    Press("<Keyboard>/enter");
    Press("<Keyboard>/escape");
    EXPECT_EQ(FocusNavigator::Instance().focused(), nullptr);
    EXPECT_EQ(clicks.size(), 2u);
    // A button not interactable is passed over: the nearest to it takes
    // the focus.
    blocker->SetActive(false);
    ok->SetInteractable(false);
    RectOf(right->gameObject()).SetAnchoredPosition({200.0f, -100.0f});
    Press("<Keyboard>/enter");
    EXPECT_EQ(Focused(), "Right");
    EXPECT_EQ(clicks.back(), "Right");
    // Without a main button it starts at the top left.
    engine::Destroy(panel);
    SceneObject* list = MakeImage("List", canvas, {900.0f, 900.0f});
    AddButton("Second", list, {0.0f, -100.0f});
    AddButton("First", list, {-100.0f, 100.0f});
    AddButton("Third", list, {100.0f, 100.0f});
    FocusScope::On(*list);
    Press("<Keyboard>/enter");
    EXPECT_EQ(clicks.back(), "First");
}

// "Tap anywhere to go on": Enter is that tap, and a ring round the whole
// screen would tell nothing.
TEST_F(FocusNavigatorTest, AScreenWideButtonTakesThePressWithoutARing) {
    SceneObject* hint = MakeCanvas("Hint", 10);
    Button* anywhere = AddButton("Anywhere", hint, {});
    RectOf(anywhere->gameObject()).SetSizeDelta({1080.0f, 1920.0f});
    FocusScope::On(*hint);
    Press("<Keyboard>/downArrow");
    EXPECT_TRUE(FocusNavigator::Instance().visible());
    EXPECT_EQ(Focused(), "Anywhere");
    EXPECT_FALSE(RingShown());
    Press("<Keyboard>/space");
    EXPECT_EQ(clicks, std::vector<std::string>{"Anywhere"});
}

TEST_F(FocusNavigatorTest, TheFocusWaitsOnTheMainButtonUntilThePlayerMovesIt) {
    // The main button cannot be pressed yet (the panel is still coming in):
    // the focus starts next to it...
    RectOf(left->gameObject()).SetAnchoredPosition({-200.0f, -100.0f});
    ok->SetInteractable(false);
    Press("<Keyboard>/downArrow");
    EXPECT_EQ(Focused(), "Left");
    // ...and goes to the main button once it can be pressed.
    ok->SetInteractable(true);
    Frames(1);
    EXPECT_EQ(Focused(), "Ok");
    // Once the player has moved it, it stays where it was put.
    Press("<Keyboard>/upArrow");
    EXPECT_EQ(Focused(), "Left") << "the nearer of the two above";
    Press("<Keyboard>/upArrow");
    EXPECT_EQ(Focused(), "Right");
    ok->SetInteractable(false);
    Frames(1);
    ok->SetInteractable(true);
    Frames(1);
    EXPECT_EQ(Focused(), "Right");
}

// Holds the input like a full-screen advertisement, until Enter closes it.
class EnterCloses final : public engine::InputCapture {
public:
    void OnCapturedPointer(const engine::PointerEvent&) override {}
    void OnCapturedControl(engine::ControlRef ref, engine::Vector2 value) override {
        if (ref.control == engine::ControlPath::Resolve("<Keyboard>/enter").control && value.x > 0.5f) {
            engine::InputSystem::Instance().EndCapture(this);
        }
    }
};

TEST_F(FocusNavigatorTest, KeysTakenByACaptureDoNotReachThePanelEvenWhenHeldPastIt) {
    EnterCloses ad;
    engine::InputSystem::Instance().BeginCapture(&ad);
    InputDevices::Press("<Keyboard>/escape");
    Frames(1);
    InputDevices::Release("<Keyboard>/escape");
    // Enter closes the capture and is held a few frames more.
    InputDevices::Press("<Keyboard>/enter");
    Frames(5);
    InputDevices::Release("<Keyboard>/enter");
    Frames(1);
    EXPECT_EQ(engine::InputSystem::Instance().capture(), nullptr);
    EXPECT_TRUE(clicks.empty());
    Press("<Keyboard>/enter");
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

} // namespace
