/*
 * Checks the path of an analytics call from TrackingManager through its trackers to the SDK that
 * delivers it. Manager tests either build trackers from a registered template and read back
 * JSON-lines files, or push journal trackers into the static list; most tracker tests hand a
 * recording SDK to a tracker and compare the strings it kept. Facebook events can be deferred, so
 * those tests step frames or set the SDK's readiness by hand. The manager's tracker list and
 * collection switch are static, which is why the fixture restores them after each test.
 */
#include "services/tracking/facebook_tracker.hpp"
#include "services/tracking/firebase_tracker.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "services/service_test_support.hpp"
#include "services/tracking_fakes.hpp"
#include "support/temp_dir.hpp"

#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/trace.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Zelmar::Tracking;
using namespace trackingtest;
using nlohmann::json;
using servicetest::TickFrames;
using ::testing::ElementsAre;

namespace {

// Each line must be a complete JSON value: parse throws on a blank or cut-off line, which fails
// the calling test.
std::vector<json> ReadLines(const std::filesystem::path& path) {
    std::vector<json> lines;
    std::istringstream in(testsupport::ReadFileText(path));
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

class TrackingTest : public ::testing::Test {
protected:
    // Static state outlives a test, so it is put back here. The list is emptied before the switch
    // is turned on, because the switch is forwarded to the listed trackers and would reach those
    // of the finished test. The time scale is restored since the Facebook hide callback can set it
    // to 0.
    ~TrackingTest() override {
        TrackingManager::trackers.clear();
        TrackingManager::SetEnableUserDataCollected(true);
        engine::Time::timeScale = 1.0f;
    }
    servicetest::ServiceTest env;
};

TEST_F(TrackingTest, ManagerWakesFirstBuildsItsTrackersInOrderAndSurvivesSceneChanges) {
    // The template has to be registered before the Instance() call, after which the manager exists
    // and has built its trackers from trackerTypes.
    engine::Resources::RegisterTemplate({"TrackingManager", [](engine::SceneObject& root) {
                                             root.AddComponent<TrackingManager>().trackerTypes = {
                                                 TrackerType::Facebook, TrackerType::Firebase,
                                                 TrackerType::GameAnalytic};
                                         }});
    TrackingManager& m = TrackingManager::Instance();
    EXPECT_EQ(m.executionOrder(), -5000);
    // Being in the kept scene stands for surviving a scene change; no scene is actually switched
    // here.
    EXPECT_EQ(m.gameObject().scene(), engine::SceneManager::KeptScene());
    ASSERT_EQ(TrackingManager::trackers.size(), 3u);
    EXPECT_NE(dynamic_cast<FacebookTracker*>(TrackingManager::trackers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FirebaseTracker*>(TrackingManager::trackers[1].get()), nullptr);
}

TEST_F(TrackingTest, EveryCallReachesEachTrackerInListOrder) {
    testsupport::TempDir dir;
    engine::StoredSettings::Open(dir.path());
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    engine::Resources::RegisterTemplate({"TrackingManager", [](engine::SceneObject& root) {
                                             root.AddComponent<TrackingManager>().trackerTypes = {
                                                 TrackerType::Facebook, TrackerType::Firebase};
                                         }});
    TrackingManager::Instance();
    TickFrames(1); // the Facebook stand-in finishes its start-up
    TrackingManager::TrackEvent("win", "level", "1-2");
    engine::Trace::Close();

    std::vector<std::string> calls;
    for (const json& r : ReadLines(dir / "trace.jsonl")) {
        if (r["kind"] == "track") {
            calls.push_back(r["service"].get<std::string>() + " " + r["call"].get<std::string>());
        }
    }
    EXPECT_THAT(calls, ElementsAre("facebook Init", "facebook ActivateApp", "facebook LogAppEvent",
                                   "firebase LogEvent"));

    const auto firebase = ReadLines(dir / "analytics" / "analytics_events.jsonl");
    ASSERT_EQ(firebase.size(), 1u);
    EXPECT_EQ(firebase[0]["event"], "win");
    EXPECT_EQ(firebase[0]["params"], json::parse(R"([["level", "1-2"]])"));
    const auto facebook = ReadLines(dir / "analytics" / "app_events.jsonl");
    ASSERT_EQ(facebook.size(), 3u);
    EXPECT_EQ(facebook[2]["event"], "win");
    EXPECT_TRUE(facebook[2]["valueToSum"].is_null());
    EXPECT_EQ(facebook[2]["params"], json::parse(R"([["level", "1-2"]])"));
    engine::StoredSettings::Reset();
}

TEST_F(TrackingTest, GameAnalyticsAloneSendsNothing) {
    testsupport::TempDir dir;
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    engine::Resources::RegisterTemplate({"TrackingManager", [](engine::SceneObject& root) {
                                             root.AddComponent<TrackingManager>().trackerTypes = {
                                                 TrackerType::GameAnalytic};
                                         }});
    TrackingManager::Instance();
    TickFrames(1);
    TrackingManager::TrackEvent("win", "level", "1-2");
    TrackingManager::TrackScreen("Home");
    TrackingManager::TrackLevelCompleted(1, 2);
    engine::Trace::Close();
    for (const json& r : ReadLines(dir / "trace.jsonl")) {
        // The trace may hold records of other kinds, but none of the three calls above may leave a
        // track record; an offending one is printed in full.
        EXPECT_NE(r["kind"], "track") << r.dump();
    }
}

TEST_F(TrackingTest, CollectionSwitchStopsEverythingButScreens) {
    auto journal = std::make_shared<std::vector<std::string>>();
    // Pushed straight into the static list, so neither a template nor Instance() is involved. The
    // common journal shows that a call reaches both A and B before the next one starts.
    TrackingManager::trackers.push_back(std::make_unique<JournalTracker>("A", journal));
    TrackingManager::trackers.push_back(std::make_unique<JournalTracker>("B", journal));

    TrackingManager::SetEnableUserDataCollected(false);
    EXPECT_FALSE(TrackingManager::CanCollectUserData());
    TrackingManager::TrackEvent("win", "level", "1-2");
    TrackingManager::TrackEvent("x", std::vector<TrackingValue>{"a", 1});
    TrackingManager::TrackUserProperty("is_developer", "false");
    TrackingManager::TrackLevelStart(1);
    TrackingManager::TrackLevelCompleted(1, 2);
    TrackingManager::TrackLevelFail(1, 2);
    TrackingManager::TrackScreen("Home");
    TrackingManager::SetEnableUserDataCollected(true);
    TrackingManager::TrackEvent("lose");

    // Four calls get through to two trackers, giving eight entries: off, the screen, on and lose.
    // The six calls between off and the screen leave none, and they are not replayed once
    // collection is on again.
    EXPECT_THAT(*journal,
                ElementsAre("A:SetCollectDataEnabled off", "B:SetCollectDataEnabled off",
                            "A:TrackScreen Home", "B:TrackScreen Home", "A:SetCollectDataEnabled on",
                            "B:SetCollectDataEnabled on", "A:TrackEvent lose", "B:TrackEvent lose"));
}

TEST_F(TrackingTest, FirebaseTypesEachParameter) {
    auto sdk = std::make_shared<RecordingFirebase>();
    FirebaseTracker t(sdk);
    t.TrackScreen("Home");
    t.TrackEvent("a");
    t.TrackEvent("b", "p", "v");
    t.TrackEvent("c", "p", 7);
    t.TrackEvent("d", "p1", "v", "p2", "w");
    t.TrackEvent("e", "p1", "v", "p2", 3);
    t.TrackEvent("f", "p1", 1, "p2", 2);
    t.TrackEvent("g", "p1", "v", "p2", 1.5f);
    t.TrackEvent("h", "p1", "u", "p2", "v", "p3", "w");
    t.TrackEvent("i", "p1", "u", "p2", "v", "p3", 9);
    t.TrackUserProperty("is_developer", "false");
    using V = std::vector<std::string>;
    // Integers arrive as int64 and floats as double, so 1.5f is recorded as 1.5d; a screen becomes
    // a screen_view event with its name as a parameter. User properties go by a separate SDK call
    // and add no event here.
    const std::vector<RecordingFirebase::Event> expected = {
        {"screen_view", V{"screen_name=\"Home\""}},
        {"a", V{}},
        {"b", V{"p=\"v\""}},
        {"c", V{"p=7"}},
        {"d", V{"p1=\"v\"", "p2=\"w\""}},
        {"e", V{"p1=\"v\"", "p2=3"}},
        {"f", V{"p1=1", "p2=2"}},
        {"g", V{"p1=\"v\"", "p2=1.5d"}},
        {"h", V{"p1=\"u\"", "p2=\"v\"", "p3=\"w\""}},
        {"i", V{"p1=\"u\"", "p2=\"v\"", "p3=9"}},
    };
    ASSERT_EQ(sdk->events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sdk->events[i].name, expected[i].name);
        EXPECT_EQ(sdk->events[i].parameters, expected[i].parameters) << expected[i].name;
    }
    EXPECT_THAT(sdk->userProperties, ElementsAre("is_developer=false"));
}

TEST_F(TrackingTest, LevelEventsPerService) {
    auto firebase = std::make_shared<RecordingFirebase>();
    auto facebook = std::make_shared<RecordingFacebook>();
    // Set before Init so that the Facebook events are sent at once and can be checked without
    // stepping frames.
    facebook->initialized = true;
    FirebaseTracker fir(firebase);
    FacebookTracker fb(facebook);
    fb.Init();
    for (ITracker* t : std::vector<ITracker*>{&fir, &fb}) {
        t->TrackLevelStart(5);
        t->TrackLevelCompleted(5, 42);
        t->TrackLevelFail(6, 17);
    }
    ASSERT_EQ(firebase->events.size(), 3u);
    EXPECT_EQ(firebase->events[0].name, "play_level");
    EXPECT_THAT(firebase->events[0].parameters, ElementsAre("level=\"5\""));
    EXPECT_EQ(firebase->events[1].name, "finish_level");
    // The level number is sent as text, hence the quotes, whereas play_time stays an integer.
    EXPECT_THAT(firebase->events[1].parameters, ElementsAre("level=\"5\"", "play_time=42"));
    EXPECT_EQ(firebase->events[2].name, "fail_level");
    EXPECT_THAT(firebase->events[2].parameters, ElementsAre("level=\"6\"", "play_time=17"));

    ASSERT_EQ(facebook->events.size(), 3u);
    EXPECT_EQ(facebook->events[0].name, "play_level");
    EXPECT_EQ(facebook->events[1].name, "finish_level");
    // Facebook gets the level alone: the play time 42 shows up neither as a parameter nor as
    // valueToSum.
    EXPECT_THAT(facebook->events[1].parameters, ElementsAre("level=\"5\""));
    EXPECT_FALSE(facebook->events[1].valueToSum.has_value());
    EXPECT_EQ(facebook->events[2].name, "fail_level");
    EXPECT_THAT(facebook->events[2].parameters, ElementsAre("level=\"6\""));
}

TEST_F(TrackingTest, FirebaseListOverloadConvertsPairsAndReportsFaults) {
    struct Case {
        std::vector<TrackingValue> list;
        std::vector<std::string> parameters;
        std::vector<std::string> errors;
    };
    // Items are read as name and value pairs. In the first case a takes 1 and b is left over,
    // which logs an error but still sends a=1. A single item or an empty list gives an event
    // without parameters and without an error. In the last case the bool and the empty value are
    // dropped with one error each, while the pair after them still goes out; the empty value
    // prints as nothing, hence the double space in its message.
    const std::vector<Case> cases = {
        {{"a", 1, "b"}, {"a=1"}, {"LogEvent: Event ev _ parameter b miss value"}},
        {{"a"}, {}, {}},
        {{}, {}, {}},
        {{"i", int32_t{5}, "l", int64_t{6}, "f", 1.5f, "d", 2.25, "s", "x"},
         {"i=5", "l=6", "f=1.5d", "d=2.25d", "s=\"x\""},
         {}},
        {{"b", true, "n", std::monostate{}, "ok", "y"},
         {"ok=\"y\""},
         {"Firebase Fail to convert True to String, long or double",
          "Firebase Fail to convert  to String, long or double"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Cleared per case, or errors of an earlier case would be counted again.
        env.log->lines.clear();
        auto sdk = std::make_shared<RecordingFirebase>();
        FirebaseTracker t(sdk);
        t.TrackEvent("ev", cases[i].list);
        ASSERT_EQ(sdk->events.size(), 1u) << "case " << i << ": the event is always logged";
        EXPECT_EQ(sdk->events[0].parameters, cases[i].parameters) << "case " << i;
        std::vector<std::string> errors;
        for (const auto& line : env.log->lines) {
            if (line.level == engine::LogLevel::Error) {
                errors.push_back(line.text);
            }
        }
        EXPECT_EQ(errors, cases[i].errors) << "case " << i;
    }
}

TEST_F(TrackingTest, FacebookListOverload) {
    auto sdk = std::make_shared<RecordingFacebook>();
    sdk->initialized = true;
    FacebookTracker t(sdk);
    t.Init();
    t.TrackEvent("one", std::vector<TrackingValue>{"a"});
    t.TrackEvent("three", std::vector<TrackingValue>{"a", 1, "b"});
    ASSERT_EQ(sdk->events.size(), 2u);
    // A one-item list is sent like a bare event, with a value of 1 and no parameters. With three
    // items, a=1 is sent without a value and the unpaired b is reported.
    EXPECT_EQ(sdk->events[0].valueToSum, 1.0f);
    EXPECT_TRUE(sdk->events[0].parameters.empty());
    EXPECT_FALSE(sdk->events[1].valueToSum.has_value());
    EXPECT_THAT(sdk->events[1].parameters, ElementsAre("a=1i"));
    EXPECT_EQ(env.log->Count(engine::LogLevel::Error, "LogEvent: Event three _ parameter b miss value"), 1);
}

TEST_F(TrackingTest, FacebookTypedOverloadsKeepTheirKinds) {
    auto sdk = std::make_shared<RecordingFacebook>();
    sdk->initialized = true;
    FacebookTracker t(sdk);
    t.Init();
    t.TrackEvent("plain");
    t.TrackEvent("mix", "s", "v", "f", 0.5f);
    t.TrackEvent("ints", "a", 1, "b", 2);
    t.TrackEvent("three", "a", "x", "b", "y", "c", 3);
    t.TrackScreen("Home");
    t.TrackUserProperty("is_developer", "false");
    // Six calls give four events, since this tracker sends no event for a screen or a user
    // property.
    ASSERT_EQ(sdk->events.size(), 4u);
    EXPECT_EQ(sdk->events[0].valueToSum, 1.0f);
    // The f and i suffixes show that Facebook keeps float and int32, where Firebase gets double
    // and int64.
    EXPECT_THAT(sdk->events[1].parameters, ElementsAre("s=\"v\"", "f=0.5f"));
    EXPECT_THAT(sdk->events[2].parameters, ElementsAre("a=1i", "b=2i"));
    EXPECT_THAT(sdk->events[3].parameters, ElementsAre("a=\"x\"", "b=\"y\"", "c=3i"));
    EXPECT_EQ(sdk->activations, 1) << "an SDK already initialised is only activated";
    EXPECT_EQ(sdk->initCalls, 0);
}

TEST_F(TrackingTest, FacebookEventsRaisedBeforeStartUpGoThreeSecondsLaterWithTheirOwnParameters) {
    auto sdk = std::make_shared<RecordingFacebook>();
    FacebookTracker t(sdk);
    t.Init();
    ASSERT_EQ(sdk->initCalls, 1);

    const double t0 = engine::Time::unscaledTime;
    t.TrackEvent("first", "level", "1-0");
    // Spaces the two events apart so that each wait is measured from its own start, yet is short
    // enough that the first is still pending.
    TickFrames(60);
    const double t1 = engine::Time::unscaledTime;
    t.TrackEvent("second", "level", "1-1");
    EXPECT_TRUE(sdk->events.empty()) << "nothing is sent at once, nor blocks the caller";

    TickFrames(60 * 10);
    // Both arrive although initialized is still false, so the delay is a fixed wait rather than a
    // wait for readiness.
    ASSERT_EQ(sdk->events.size(), 2u) << "each one exactly once";
    EXPECT_EQ(sdk->events[0].name, "first");
    EXPECT_THAT(sdk->events[0].parameters, ElementsAre("level=\"1-0\""));
    // At least three seconds, less a small margin for rounding; the upper bound leaves room for
    // the frame on which the wait ends.
    EXPECT_GE(sdk->events[0].at - t0, 3.0 - 1e-6);
    EXPECT_LT(sdk->events[0].at - t0, 3.1);
    EXPECT_EQ(sdk->events[1].name, "second");
    EXPECT_THAT(sdk->events[1].parameters, ElementsAre("level=\"1-1\""));
    EXPECT_GE(sdk->events[1].at - t1, 3.0 - 1e-6);
    EXPECT_LT(sdk->events[1].at - t1, 3.1);

    // Once the SDK is up, events go at once.
    sdk->initialized = true;
    t.TrackEvent("third");
    ASSERT_EQ(sdk->events.size(), 3u);
    EXPECT_EQ(sdk->events[2].name, "third");
}

TEST_F(TrackingTest, FacebookStartUpActivatesOrLogsTheFailureAndFollowsHideAndShow) {
    auto sdk = std::make_shared<RecordingFacebook>();
    FacebookTracker t(sdk);
    t.Init();
    // The callback carries no result, so the outcome depends on the SDK's initialized state: false
    // logs the failure at Info level, true activates the app.
    sdk->onInit();
    EXPECT_EQ(env.log->Count(engine::LogLevel::Info, "Failed to Initialize the Facebook SDK"), 1);
    EXPECT_EQ(sdk->activations, 0);
    sdk->initialized = true;
    sdk->onInit();
    EXPECT_EQ(sdk->activations, 1);

    // With false the callback stops scaled time, and with true it sets the scale back to 1.
    sdk->onHide(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    sdk->onHide(true);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(TrackingTest, FacebookStandInIsReadyOnTheNextFrame) {
    testsupport::TempDir dir;
    engine::StoredSettings::Open(dir.path());
    FacebookTracker t; // the JSON-lines stand-in
    t.Init();
    t.TrackEvent("early"); // the stand-in is still starting: deferred
    TickFrames(1);
    t.TrackEvent("late"); // ready now: sent at once
    TickFrames(200);
    std::vector<std::string> seen;
    for (const json& line : ReadLines(dir / "analytics" / "app_events.jsonl")) {
        seen.push_back(line["call"].get<std::string>() +
                       (line.contains("event") ? " " + line["event"].get<std::string>() : ""));
    }
    // File order is order of delivery: early was raised first but has to sit out its three-second
    // wait, while late goes at once after one frame.
    EXPECT_THAT(seen, ElementsAre("Init", "ActivateApp", "LogAppEvent late", "LogAppEvent early"));
    engine::StoredSettings::Reset();
}

} // namespace
