// The whole game played with the keyboard alone and with the controller
// alone, from a fresh save: a player who reads which panel is open (from the
// game's trace, as it is written) and presses keys, never the pointer.
#include "app/run.hpp"

#include "gameplay/diamond.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/player_controller.hpp"

#include "engine/application.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/subsystem.hpp"
#include "engine/transform.hpp"
#include "engine/wall_clock.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The controls of one device.
struct Device {
    const char* name;
    const char* submit;
    const char* back;
    const char* left;
    const char* right;
    const char* jump;
};

const Device KEYBOARD{"keyboard", "<Keyboard>/enter", "<Keyboard>/escape", "<Keyboard>/leftArrow",
                      "<Keyboard>/rightArrow", "<Keyboard>/space"};
const Device CONTROLLER{"controller", "<Gamepad>/buttonSouth", "<Gamepad>/buttonEast", "<Gamepad>/dpad/left",
                        "<Gamepad>/dpad/right", "<Gamepad>/buttonSouth"};

// Frames a key is held for a press, and frames between two decisions: about
// the pace of a quick player.
constexpr int HOLD_FRAMES = 3;
constexpr int PAUSE_FRAMES = 20;

// What the trace has said so far.
struct Seen {
    std::vector<json> records;
    // Open panels by name, with the index of the record that opened them.
    std::map<std::string, size_t> open;
    std::vector<std::string> buttons;
    int levelStarts = 0;
    int levelEnds = 0;
    bool lastLevelWon = false;
};

// Plays through the input devices from inside the frame loop. It runs first
// in each frame's input phase, reads what the game traced during the frame
// before, and queues its key changes for this frame's poll.
class KeyPlayer : public engine::Subsystem {
public:
    KeyPlayer(const Device& device, std::filesystem::path trace) : device_(device), tracePath_(std::move(trace)) {
        // The map shows from the start, before anything is traced.
        seen_.open["ChapterPanel"] = 0;
    }

    void PollInput() override {
        ++frame_;
        ReadTrace();
        if (releaseAt_ > 0 && frame_ >= releaseAt_) {
            for (const std::string& path : held_) {
                engine::InputDevices::Release(path);
            }
            held_.clear();
            releaseAt_ = 0;
            nextDecision_ = frame_ + PAUSE_FRAMES;
        }
        if (done_ || releaseAt_ > 0 || frame_ < nextDecision_) {
            return;
        }
        Decide();
    }

    const Seen& seen() const { return seen_; }
    bool done() const { return done_; }

protected:
    virtual void Decide() = 0;

    // The panel opened last of those still open (a hint over a panel counts
    // as on top of it), or "" with none.
    std::string TopPanel() const {
        std::string top;
        size_t at = 0;
        for (const auto& [name, index] : seen_.open) {
            if (top.empty() || index > at) {
                top = name;
                at = index;
            }
        }
        return top;
    }
    bool InLevel() const { return seen_.levelStarts > seen_.levelEnds; }
    void Press(std::vector<std::string> paths, int frames = HOLD_FRAMES) {
        for (const std::string& p : paths) {
            engine::InputDevices::Press(p);
        }
        held_ = std::move(paths);
        releaseAt_ = frame_ + frames;
    }
    void Finish() {
        done_ = true;
        engine::Application::Quit();
    }
    int64_t frame() const { return frame_; }
    // Each tutorial hint's action in turn: a tap (Play, or "tap to go on"),
    // a move, a jump.
    void AnswerHint() {
        const int turn = hintTurn_++ % 3;
        if (turn == 0) {
            Press({device_.submit});
        } else if (turn == 1) {
            Press({device_.right}, 10);
        } else {
            Press({device_.jump});
        }
    }

    const Device& device_;
    Seen seen_;

private:
    void ReadTrace() {
        if (!in_.is_open()) {
            in_.open(tracePath_);
            if (!in_.is_open()) {
                return;
            }
        }
        std::string line;
        while (std::getline(in_, line)) {
            if (in_.eof()) {
                // A line still being written: read it whole next time.
                partial_ += line;
                break;
            }
            Note(json::parse(partial_ + line, nullptr, false));
            partial_.clear();
        }
        in_.clear();
    }
    void Note(json r) {
        if (!r.is_object()) {
            return;
        }
        const std::string kind = r.value("kind", "");
        if (kind == "panel" && r.value("name", "") != "TopPanel") {
            // (The coin bar comes and goes with the map; it has no buttons.)
            const std::string name = r.value("name", "");
            if (r.value("state", "") == "shown") {
                seen_.open[name] = seen_.records.size();
            } else {
                seen_.open.erase(name);
            }
        } else if (kind == "button") {
            seen_.buttons.push_back(r.value("name", ""));
        } else if (kind == "level_start") {
            ++seen_.levelStarts;
        } else if (kind == "level_end") {
            ++seen_.levelEnds;
            seen_.lastLevelWon = r.value("won", false);
        }
        seen_.records.push_back(std::move(r));
    }

    std::filesystem::path tracePath_;
    std::ifstream in_;
    std::string partial_;
    int64_t frame_ = 0;
    int64_t releaseAt_ = 0;
    int64_t nextDecision_ = 0;
    std::vector<std::string> held_;
    int hintTurn_ = 0;
    bool done_ = false;
};

// The first level from a fresh save: Play, the movement tutorial, then hands
// off until the level is lost, and Try again from the lose panel.
class RetryPlayer final : public KeyPlayer {
public:
    using KeyPlayer::KeyPlayer;
    int restartPressedAt = -1; // index in seen().buttons

protected:
    void Decide() override {
        const std::string top = TopPanel();
        if (const auto restart = std::find(seen_.buttons.begin(), seen_.buttons.end(), "RestartButton");
            restart != seen_.buttons.end()) {
            restartPressedAt = static_cast<int>(restart - seen_.buttons.begin());
        }
        if (restartPressedAt >= 0) {
            // Back in play: a new start of the level after the press.
            if (seen_.levelStarts >= 2) {
                Finish();
            } else if (top == "BoosterPanel") {
                Press({device_.back});
            }
            return;
        }
        if (top == "LosePanel") {
            // Its first button is Try again. A press while the panel is still
            // coming in does nothing, as a tap would not; so press until it
            // takes.
            Press({device_.submit});
        } else if (top == "RevivePanel" || top == "BoosterPanel") {
            Press({device_.back});
        } else if (top == "MoveTutorialHint") {
            AnswerHint();
        } else if (!InLevel() && top == "ChapterPanel") {
            Press({device_.submit});
        }
    }

};

// From the map through a won level and whatever panels follow it, back to
// the map: the level is played toward the nearest diamond.
class WinPlayer final : public KeyPlayer {
public:
    using KeyPlayer::KeyPlayer;

protected:
    void Decide() override {
        const std::string top = TopPanel();
        if (seen_.levelEnds > 0 && seen_.lastLevelWon && !InLevel() && top == "ChapterPanel" &&
            seen_.open.size() == 1) {
            Finish();
            return;
        }
        if (top == "BoosterPanel" || top == "RevivePanel") {
            Press({device_.back});
        } else if (top == "MoveTutorialHint") {
            AnswerHint();
        } else if (InLevel() && top.empty()) {
            Steer();
        } else if (!top.empty() && top != "ChapterPanel") {
            // Win, rewards, gifts, the key: each one's main button.
            Press({device_.submit});
        } else if (top == "ChapterPanel" && seen_.levelEnds == 0) {
            Press({device_.submit});
        }
    }

private:
    // Toward the nearest diamond; up by jumping when it is above.
    void Steer() {
        if (!GameController::HasInstance() || GameController::Instance().isEndGame) {
            return;
        }
        const engine::Transform* hero = GameController::Instance().GetPlayerTransform();
        if (hero == nullptr) {
            return;
        }
        const engine::Vector3 at = hero->position();
        std::vector<Diamond*> diamonds;
        engine::FindObjectsOfType<Diamond>(diamonds);
        const Diamond* best = nullptr;
        float bestDistance = 0.0f;
        for (const Diamond* d : diamonds) {
            const float distance = (d->transform().position() - at).Magnitude();
            if (best == nullptr || distance < bestDistance) {
                best = d;
                bestDistance = distance;
            }
        }
        if (best == nullptr) {
            return;
        }
        const engine::Vector3 goal = best->transform().position();
        const float dx = goal.x - at.x;
        std::vector<std::string> keys;
        if (std::fabs(dx) > 0.3f) {
            keys.emplace_back(dx > 0.0f ? device_.right : device_.left);
        }
        if (goal.y > at.y + 0.8f || std::fabs(at.x - lastX_) < 0.01f) {
            keys.emplace_back(device_.jump);
        }
        lastX_ = at.x;
        if (!keys.empty()) {
            Press(keys, 8);
        }
    }

    float lastX_ = 1e9f;
};

// The panels, presses, focus moves and level ends of a run, one a line, for
// a failure's message.
std::string Story(const Seen& seen) {
    std::string text;
    for (const json& r : seen.records) {
        const std::string kind = r.value("kind", "");
        if (kind != "heartbeat" && kind != "sound" && kind != "log" && kind != "diamond_missed" &&
            r.value("type", "") != "TrapDestroyEvent" && r.value("type", "") != "AdsRevPaidEvent") {
            text += r.dump() + "\n";
        }
    }
    return text;
}

class FocusPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        options.headless = true;
        options.seed = 7;
        options.saveDir = dir / "save";
        options.traceFile = dir / "trace.jsonl";
    }
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::WallClock::UseSimulated(false);
    }
    int Play(KeyPlayer& player, int64_t frames) {
        options.frames = frames;
        engine::Engine::Instance().AddSubsystem(&player);
        const int code = app::Run(options);
        engine::Engine::Instance().RemoveSubsystem(&player);
        return code;
    }
    testsupport::TempDir dir;
    app::Options options;
};

// Two minutes of play at most past the splash: the level's 90 s, the lose
// panel's delay and the tutorial.
constexpr int64_t RETRY_FRAME_BOUND = 60 * 150;
constexpr int64_t WIN_FRAME_BOUND = 60 * 150;

class FocusRetryTest : public FocusPlayTest, public ::testing::WithParamInterface<const Device*> {};

TEST_P(FocusRetryTest, LevelOneIsLostAndTriedAgainWithoutThePointer) {
    RetryPlayer player(*GetParam(), options.traceFile);
    ASSERT_EQ(Play(player, RETRY_FRAME_BOUND), 0);
    const Seen& seen = player.seen();
    ASSERT_TRUE(player.done()) << "back in play within the frame bound:\n" << Story(seen);
    // Play on the map, lost, Try again, and a new start of the same level.
    ASSERT_GE(player.restartPressedAt, 0);
    ASSERT_LT(static_cast<size_t>(player.restartPressedAt), seen.buttons.size());
    EXPECT_EQ(seen.buttons[static_cast<size_t>(player.restartPressedAt)], "RestartButton");
    EXPECT_EQ(seen.buttons.front(), "PlayButton");
    std::vector<json> ends;
    for (const json& r : seen.records) {
        if (r.value("kind", "") == "level_end") {
            ends.push_back(r);
        }
    }
    // The first try ran out of time (what the retried one does is its own).
    ASSERT_FALSE(ends.empty());
    EXPECT_FALSE(ends[0].value("won", true));
    EXPECT_EQ(ends[0].value("reason", ""), "time");
    EXPECT_EQ(seen.levelStarts, 2);
}

TEST_F(FocusPlayTest, ALevelIsWonAndItsPanelsLeadBackToTheMapWithTheControllerAlone) {
    WinPlayer player(CONTROLLER, options.traceFile);
    ASSERT_EQ(Play(player, WIN_FRAME_BOUND), 0);
    const Seen& seen = player.seen();
    ASSERT_TRUE(player.done()) << "back on the map within the frame bound:\n" << Story(seen);
    EXPECT_TRUE(seen.lastLevelWon);
    EXPECT_EQ(seen.levelEnds, 1);
    // The win panel's first button is Claim.
    bool winPanel = false;
    for (const json& r : seen.records) {
        if (r.value("kind", "") == "panel" && r.value("name", "") == "WinPanel") {
            winPanel = true;
        }
    }
    EXPECT_TRUE(winPanel);
    EXPECT_NE(std::find(seen.buttons.begin(), seen.buttons.end(), "ClaimButton"), seen.buttons.end());
}

INSTANTIATE_TEST_SUITE_P(Devices, FocusRetryTest, ::testing::Values(&KEYBOARD, &CONTROLLER),
                         [](const ::testing::TestParamInfo<const Device*>& param) {
                             return std::string(param.param->name);
                         });

} // namespace
