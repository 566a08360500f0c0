/*
 * Holds config values in three stages, defaults, fetched and active, and lets one fetch run at a
 * time. Fetch either reuses the values on hand or asks the back-end's Load, and both ways end in
 * FinishFetch, which parks the result in fetched_. Activate moves it into active_, which GetValue
 * reads before the defaults. Callbacks pass through Guard, so they are dropped once the object is
 * gone.
 */
#include "services/remote_config/backend/remote_config_service_base.hpp"

#include "engine/log.hpp"
#include "engine/main_thread.hpp"

namespace Zelmar::RemoteConfig {

// Only the token's lifetime matters, not its char: Guard holds a weak_ptr to it, which expires
// with this object.
RemoteConfigServiceBase::RemoteConfigServiceBase() : alive_(std::make_shared<char>()) {}

RemoteConfigServiceBase::~RemoteConfigServiceBase() = default;

void RemoteConfigServiceBase::PostGuarded(std::function<void()> work) const {
    engine::MainThread::Post(Guard<>(std::move(work)));
}

void RemoteConfigServiceBase::CheckDependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status = CheckDependencyStatus();
    PostGuarded([done = std::move(done), status] {
        if (done) {
            done(status);
        }
    });
}

void RemoteConfigServiceBase::SetDefaults(Defaults defaults, std::function<void()> done) {
    defaults_.clear();
    // When a key is listed twice, the later value wins.
    for (auto& [key, value] : defaults) {
        defaults_[key] = std::move(value);
    }
    PostGuarded(std::move(done));
}

void RemoteConfigServiceBase::Fetch(double cacheExpirationSeconds,
                                    std::function<void(FetchTaskStatus)> done) {
    if (done) {
        waiting_.push_back(std::move(done));
    }
    // A call made during a fetch only joins the queue; its own cache time is not looked at.
    if (fetching_) {
        return;
    }
    const engine::DateTime now = engine::WallClock::Now();
    // With 3600 and a success 600 seconds ago the values are reused; 0 skips this branch and goes
    // to Load.
    if (cacheExpirationSeconds > 0.0 && hasSucceeded_ && now - info_.fetchTime < cacheExpirationSeconds) {
        // Still fresh: the values on hand count as this fetch's.
        LoadResult cached;
        cached.kind = LoadResult::Kind::Values;
        // Values not yet activated are newer than the active ones, so they come first.
        cached.values = fetched_ ? *fetched_ : active_;
        PostGuarded([this, cached = std::move(cached)] { FinishFetch(cached); });
        fetching_ = true;
        return;
    }
    // Set before Load: if Load finished at once, setting it afterwards would leave it true and
    // later calls would only queue.
    fetching_ = true;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    Load(Guard<LoadResult>([this](LoadResult result) { FinishFetch(std::move(result)); }));
}

void RemoteConfigServiceBase::FinishFetch(LoadResult result) {
    FetchTaskStatus task = FetchTaskStatus::Faulted;
    switch (result.kind) {
    case LoadResult::Kind::Values:
        fetched_ = std::move(result.values);
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        info_.fetchTime = engine::WallClock::Now();
        hasSucceeded_ = true;
        task = FetchTaskStatus::Completed;
        break;
    case LoadResult::Kind::Throttled:
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = result.throttledUntil;
        break;
    case LoadResult::Kind::Error:
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        break;
    case LoadResult::Kind::NoSource:
        // Nothing was asked of anyone, so nothing failed: the fetch is
        // called off and the defaults stay.
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        task = FetchTaskStatus::Canceled;
        break;
    case LoadResult::Kind::Canceled:
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        task = FetchTaskStatus::Canceled;
        break;
    }
    if (!result.detail.empty()) {
        engine::Log::Warning("Remote config source: " + result.detail);
    }
    // The flag and the queue are reset before the callbacks run, so a callback may call Fetch
    // again without disturbing this loop.
    fetching_ = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) {
        done(task);
    }
}

void RemoteConfigServiceBase::Activate(std::function<void(bool activated)> done) {
    bool activated = false;
    // A second Activate with no fetch in between reports false and keeps the active values.
    if (fetched_) {
        activated = true;
        active_ = std::move(*fetched_);
        // A moved-from optional still holds a value, so it must be emptied by hand.
        fetched_.reset();
    }
    PostGuarded([done = std::move(done), activated] {
        if (done) {
            done(activated);
        }
    });
}

ConfigValue RemoteConfigServiceBase::GetValue(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) {
        return ConfigValue(it->second, ValueSource::RemoteValue);
    }
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        return ConfigValue(it->second, ValueSource::DefaultValue);
    }
    // An unknown key is no error: it gives an empty value marked StaticValue.
    return ConfigValue({}, ValueSource::StaticValue);
}

} // namespace Zelmar::RemoteConfig
