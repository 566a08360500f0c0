/*
 * Turns tracking calls into Facebook app events. Send picks the event form, and LogTask runs the
 * logging at once when the SDK is initialised or queues it for one delayed run. Since a task may
 * run after the call that made it has returned, it owns copies of its names and values. The alive_
 * token lets queued work notice that the tracker is gone. The shared parameter set is filled
 * inside the task, so waiting events cannot mix their values.
 */
#include "services/tracking/facebook_tracker.hpp"

#include "services/tracking/sdk/jsonl_facebook_sdk.hpp"

#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/time.hpp"

namespace Zelmar::Tracking {

namespace {

// Waits by handing itself back to the main thread each frame until the real
// time is up; the engine clears the queue on reset, which drops the wait.
void RunWhenDue(double dueRealTime, std::weak_ptr<char> alive, std::function<void()> task) {
    // The lambda is mutable so that the token and the task can be moved, not copied, into the next
    // frame's post.
    engine::MainThread::Post([dueRealTime, alive = std::move(alive), task = std::move(task)]() mutable {
        // The task holds a raw pointer to the tracker, so it must be dropped once the tracker has
        // been destroyed.
        if (alive.expired()) {
            return;
        }
        // The small tolerance absorbs rounding: a task due at 13.0 already runs in a frame at
        // 12.9999995 instead of waiting one more.
        if (engine::Time::unscaledTime + 1e-6 >= dueRealTime) {
            task();
        } else {
            RunWhenDue(dueRealTime, std::move(alive), std::move(task));
        }
    });
}

} // namespace

FacebookTracker::FacebookTracker() : FacebookTracker(std::make_shared<JsonlFacebookSdk>()) {}

// Only weak copies of alive_ are handed out, so they expire when the tracker releases it.
FacebookTracker::FacebookTracker(std::shared_ptr<IFacebookSdk> sdk)
    : sdk_(std::move(sdk)), alive_(std::make_shared<char>()) {}

void FacebookTracker::Init() {
    parameters = AppEventParameters();
    parameters.Reserve(5);
    // An SDK that is already running is only activated; its Init is not called a second time.
    if (sdk_->IsInitialized()) {
        sdk_->ActivateApp();
        return;
    }
    std::weak_ptr<char> alive = alive_;
    sdk_->Init(
        [this, alive] {
            // The SDK may call back after the tracker has been destroyed, so the token is tested
            // before any member is touched.
            if (alive.expired()) {
                return;
            }
            if (sdk_->IsInitialized()) {
                sdk_->ActivateApp();
            } else {
                engine::Log::Info("Failed to Initialize the Facebook SDK");
            }
        },
        [](bool isGameShown) { engine::Time::timeScale = isGameShown ? 1.0f : 0.0f; });
}

void FacebookTracker::LogTask(std::function<void()> task) {
    if (sdk_->IsInitialized()) {
        task();
        return;
    }
    // The due time is fixed once, here. It uses unscaled time, so setting timeScale to 0 while the
    // game is hidden does not stretch the delay.
    RunWhenDue(engine::Time::unscaledTime + LOG_DELAY_SECONDS, alive_, std::move(task));
}

void FacebookTracker::LogWithParameters(std::string_view name, Pairs pairs) {
    LogTask([this, name = std::string(name), pairs = std::move(pairs)] {
        // Cleared in the task, right before filling, because another event may have used the set
        // while this one waited.
        parameters.Clear();
        for (const auto& [key, value] : pairs) {
            parameters.Set(key, value);
        }
        sdk_->LogAppEvent(name, std::nullopt, parameters);
    });
}

void FacebookTracker::Send(const TrackingCall& call) {
    using Kind = TrackingCall::Kind;
    switch (call.kind) {
    case Kind::Screen:
    case Kind::UserProperty:
        return;
    case Kind::Event: {
        if (call.parameters.empty()) {
            // An event without parameters is logged with the value 1 and a fresh empty set,
            // leaving the shared one alone; events with parameters carry no value.
            LogTask([this, name = std::string(call.name)] {
                sdk_->LogAppEvent(name, 1.0f, AppEventParameters());
            });
            return;
        }
        Pairs pairs;
        for (const auto& p : call.parameters) {
            pairs.emplace_back(std::string(p.name), p.value);
        }
        LogWithParameters(call.name, std::move(pairs));
        return;
    }
    case Kind::EventList:
        // The list pointer is set only for this kind of call. LogList copies the vector, since the
        // task may outlive the caller's.
        LogList(call.name, *call.list);
        return;
    case Kind::CollectData:
        canCollectData = call.enabled;
        return;
    // Facebook is not sent the play time.
    case Kind::LevelStart:
        // Goes back through TrackEvent, so Send is entered again with Kind::Event: level 7 becomes
        // "play_level" with level = "7" as text.
        TrackEvent("play_level", "level", std::to_string(call.level));
        return;
    case Kind::LevelCompleted:
        TrackEvent("finish_level", "level", std::to_string(call.level));
        return;
    case Kind::LevelFail:
        TrackEvent("fail_level", "level", std::to_string(call.level));
        return;
    }
}

void FacebookTracker::LogList(std::string_view name, const std::vector<TrackingValue>& parameterList) {
    LogTask([this, name = std::string(name), list = parameterList] {
        parameters.Clear();
        // A single item cannot form a pair, so the event is logged without parameters and without
        // an error line.
        if (list.size() <= 1) {
            sdk_->LogAppEvent(name, 1.0f, AppEventParameters());
            return;
        }
        // Items alternate between key and value: [a, 1, b] sets a = 1, then reports b as missing
        // its value, and the event is still logged.
        for (std::size_t i = 0; i < list.size(); i += 2) {
            const std::string key = TrackingValueText(list[i]);
            if (i + 1 >= list.size()) {
                engine::Log::Error("LogEvent: Event " + name + " _ parameter " + key + " miss value");
                continue;
            }
            parameters.Set(key, list[i + 1]);
        }
        sdk_->LogAppEvent(name, std::nullopt, parameters);
    });
}

} // namespace Zelmar::Tracking
