/*
 * Records Facebook calls through AnalyticsLog and plays the asynchronous start-up by posting its
 * completion to the main thread. ActivateApp and LogAppEvent write whether or not that has run.
 */
#include "services/tracking/sdk/jsonl_facebook_sdk.hpp"

#include "services/tracking/sdk/analytics_log.hpp"

#include "engine/main_thread.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Tracking {

JsonlFacebookSdk::JsonlFacebookSdk() : alive_(std::make_shared<char>()) {}

void JsonlFacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
    if (initStarted_) {
        return;
    }
    // Set before posting, so a second Init while the first is still queued does nothing, and its
    // callback is dropped.
    initStarted_ = true;
    std::weak_ptr<char> alive = alive_;
    engine::MainThread::Post([this, alive, done = std::move(onInitComplete)] {
        // The task may outlive the object, so the token must be checked before any member is
        // touched.
        if (alive.expired()) {
            return;
        }
        // Set before done() runs, so the callback already sees IsInitialized() as true.
        initialized_ = true;
        AnalyticsLog::Write(SERVICE, FILE_NAME, {{"call", "Init"}});
        if (done) {
            done();
        }
    });
}

void JsonlFacebookSdk::ActivateApp() {
    AnalyticsLog::Write(SERVICE, FILE_NAME, {{"call", "ActivateApp"}});
}

void JsonlFacebookSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                   const AppEventParameters& parameters) {
    AnalyticsLog::Write(SERVICE, FILE_NAME,
                        {{"call", "LogAppEvent"},
                         {"event", std::string(name)},
                         {"valueToSum", valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr)},
                         {"params", AnalyticsLog::ParametersJson(parameters)}});
}

} // namespace Zelmar::Tracking
