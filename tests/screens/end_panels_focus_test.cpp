// Each end-of-level panel, open on its own: which button the keys reach
// first, and what Esc (the way back) presses.
#include "end_panels_fixture.hpp"

#include "engine/input/input_devices.hpp"
#include "engine/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

class EndPanelsFocusTest : public endpanels::EndPanelsTest {
protected:
    // The name of the button a press of `control` went to, or "".
    std::string PressedBy(const char* control) {
        // The trace goes to a temporary file that is read back after it is closed. Press and
        // release get a frame apiece so the game can react to both. The first "button" record
        // wins, so a press that sets off further buttons still reports the one it went to.
        testsupport::TempDir dir;
        engine::Trace::Open(dir / "t.jsonl");
        engine::InputDevices::Press(control);
        Frames(1);
        engine::InputDevices::Release(control);
        Frames(1);
        engine::Trace::Close();
        for (const nlohmann::json& r : testsupport::TraceRecords(dir / "t.jsonl")) {
            if (r.value("kind", "") == "button") {
                return r.value("name", "");
            }
        }
        return "";
    }
    enum class Panel { Boosters, Lose, Win };
    // Play brings up the booster panel by itself. For the other two panels it is skipped first, so
    // that it doesn't hold the focus when SetInfo opens the panel under test.
    void Open(Panel panel) {
        switch (panel) {
        case Panel::Boosters:
            Play(2, 0);
            break;
        case Panel::Lose:
            Play(2, 0);
            boosters->OnSkipClicked();
            lose->SetInfo(3);
            break;
        case Panel::Win:
            Play(1, 0);
            boosters->OnSkipClicked();
            Profile().currentLevel = 1;
            win->SetInfo(40);
            break;
        }
    }
    static std::string Focused() {
        // Refreshing first makes the answer match the buttons now on screen; with nothing focused
        // the name is empty.
        engine::FocusNavigator::Instance().Refresh();
        const engine::Button* b = engine::FocusNavigator::Instance().focused();
        return b != nullptr ? b->gameObject().name : "";
    }
};

TEST_F(EndPanelsFocusTest, EachPanelFocusesItsMainButtonAndBacksOutByItsOwnWay) {
    struct Case {
        Panel panel;
        const char* main;
        const char* back;
    };
    const Case cases[] = {
        {Panel::Boosters, "SlotButton", "SkipButton"},
        {Panel::Lose, "RestartButton", "HomeButton"},
        {Panel::Win, "ClaimButton", "NoThanksButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        // SetUp ran once for the whole test, so the reset clears the previous case's panels, and
        // Build then points the fixture's fields at new ones.
        engine::Engine::Instance().Reset();
        Build();
        Open(c.panel);
        // Past the panel's way in (and the win's buttons' short wait).
        Seconds(3.0f);
        // Focus is read before Esc is sent, because that press may close the panel.
        EXPECT_EQ(Focused(), c.main);
        EXPECT_EQ(PressedBy("<Keyboard>/escape"), c.back);
    }
}

} // namespace
