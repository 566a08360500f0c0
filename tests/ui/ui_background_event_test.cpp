/*
 * Checks what the trace file records when background show and hide events are raised. The test
 * opens a trace in a temporary folder, raises three events through the event manager, and reads
 * the file back through BusLines, which closes the trace first.
 */
#include "ui/ui_background_hide_event.hpp"
#include "ui/ui_background_show_event.hpp"

#include "ui_test_fixture.hpp"

#include "support/temp_dir.hpp"
#include "ui/ui_element.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/trace.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Zelmar::UI::UIBackgroundHideEvent;
using Zelmar::UI::UIBackgroundShowEvent;

class UIBackgroundEventTest : public UITest {
protected:
    // Closes the trace before reading, so it has to be called after the last event is raised.
    // Lines of another kind, or with no kind, are passed over, and the frame number is erased so
    // that the comparison does not depend on when an event was raised.
    std::vector<json> BusLines() {
        engine::Trace::Close();
        std::vector<json> lines;
        std::istringstream in(testsupport::ReadFileText(dir / "trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json parsed = json::parse(line);
            if (parsed.value("kind", "") == "bus") {
                parsed.erase("frame");
                lines.push_back(std::move(parsed));
            }
        }
        return lines;
    }
    testsupport::TempDir dir;
};

// Both records name the element (or null once it is gone) and say whether
// the change is instant.
TEST_F(UIBackgroundEventTest, TheTraceShowsWhichElementAndHowFast) {
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    engine::SceneObject* panel = MakeRect("ShopPanel");
    auto& element = panel->AddComponent<Zelmar::UI::UIElement>();
    UIBackgroundShowEvent show;
    show.uiElement = &element;
    show.instantAction = true;
    Zelmar::Core::EventManager::Instance().Raise(show);
    UIBackgroundHideEvent hide;
    // instantAction is left alone here, and the expected record shows that it defaults to false.
    hide.uiElement = &element;
    Zelmar::Core::EventManager::Instance().Raise(hide);
    engine::Destroy(panel);
    // The same event object again, now pointing at a destroyed element: the record has to say null
    // instead of ShopPanel.
    Zelmar::Core::EventManager::Instance().Raise(hide);

    EXPECT_EQ(BusLines(), (std::vector<json>{
                              json::parse(R"({"kind":"bus","type":"UIBackgroundShowEvent",
                                               "uiElement":"ShopPanel","instantAction":true})"),
                              json::parse(R"({"kind":"bus","type":"UIBackgroundHideEvent",
                                               "uiElement":"ShopPanel","instantAction":false})"),
                              json::parse(R"({"kind":"bus","type":"UIBackgroundHideEvent",
                                               "uiElement":null,"instantAction":false})"),
                          }));
}

} // namespace
