#pragma once

#include "services/remote_config/backend/i_remote_config_service.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Zelmar::RemoteConfig {

// What every back-end shares: defaults, fetched and activated values, the
// fetch record and the cache. A back-end only says how values are obtained.
class RemoteConfigServiceBase : public IRemoteConfigService {
public:
    RemoteConfigServiceBase();
    ~RemoteConfigServiceBase() override;
    RemoteConfigServiceBase(const RemoteConfigServiceBase&) = delete;
    RemoteConfigServiceBase& operator=(const RemoteConfigServiceBase&) = delete;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(Defaults defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) override;
    ConfigInfo Info() const override { return info_; }
    void Activate(std::function<void(bool activated)> done) override;
    ConfigValue GetValue(std::string_view key) const override;

protected:
    using Values = std::map<std::string, std::string, std::less<>>;

    struct LoadResult {
        enum class Kind { Values, Throttled, Error, Canceled, NoSource };
        Kind kind = Kind::Error;
        Values values;
        engine::DateTime throttledUntil{};
        // Why it failed, for the log.
        std::string detail;
    };
    using LoadDone = std::function<void(LoadResult)>;

    // Obtains the source's values; `done` runs exactly once, on the main
    // thread. Wrap it with Guard when it may outlive this object.
    virtual void Load(LoadDone done) = 0;
    virtual DependencyStatus CheckDependencyStatus() const { return DependencyStatus::Available; }

    // Runs `work` on the main thread next frame, unless this object is gone.
    void PostGuarded(std::function<void()> work) const;
    // A callable that forwards to `fn` only while this object exists.
    template <class... Args>
    std::function<void(Args...)> Guard(std::type_identity_t<std::function<void(Args...)>> fn) const {
        std::weak_ptr<char> alive = alive_;
        return [alive, fn = std::move(fn)](Args... args) {
            if (!alive.expired() && fn) {
                fn(std::move(args)...);
            }
        };
    }

private:
    void FinishFetch(LoadResult result);

    std::shared_ptr<char> alive_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_; // waiting for Activate
    ConfigInfo info_;
    bool hasSucceeded_ = false;
    bool fetching_ = false;
    // Every Fetch made while one runs ends with it.
    std::vector<std::function<void(FetchTaskStatus)>> waiting_;
};

} // namespace Zelmar::RemoteConfig
