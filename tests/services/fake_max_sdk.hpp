/*
 * Stands in for the ad SDK in tests, with no network behind it. The code under test calls the
 * IMaxSdk methods, which store a setting, bump a counter or append a line to the journal. The test
 * works from the other side: it fills the readiness map and calls the Fire methods, which invoke
 * the matching event in the shared callbacks. A show raises no event by itself, so a test follows
 * it with the hidden, reward or display-failed event, and these take the unit id from the last
 * show of that type.
 */
#pragma once

// A scripted MAX SDK: readiness is set by the test, calls are written to a
// journal, and notifications are fired by hand, like the network would.

#include "services/ads/ads_type.hpp"
#include "services/ads/sdk/i_max_sdk.hpp"

#include <map>
#include <string>
#include <vector>

namespace adstest {

using namespace Zelmar::Ads;

class FakeMaxSdk final : public IMaxSdk {
public:
    MaxSdkCallbacks& Callbacks() override { return callbacks; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetVerboseLogging(bool enabled) override { verbose = enabled; }
    // Counts the request and nothing more: IsInitialized() stays false until the test calls
    // FireInitialized(), which leaves room to test what happens in between.
    void InitializeSdk() override { ++initializeCalls; }
    bool IsInitialized() const override { return initialized; }
    void ShowMediationDebugger() override { journal.push_back("debugger"); }

    void CreateBanner(const std::string& id, MaxBannerPosition position) override {
        journal.push_back("banner create " + id + " " + std::to_string(static_cast<int>(position)));
    }
    void SetBannerBackgroundColor(const std::string&, engine::Color color) override { bannerColor = color; }
    void ShowBanner(const std::string& id) override { journal.push_back("banner show " + id); }
    void HideBanner(const std::string& id) override { journal.push_back("banner hide " + id); }

    // Readiness is kept per ad type, so this query and its rewarded and app-open counterparts
    // ignore the unit id.
    bool IsInterstitialReady(const std::string&) const override { return Ready(AdsType::Interstitial); }
    void LoadInterstitial(const std::string& id) override { journal.push_back("load Interstitial " + id); }
    void ShowInterstitial(const std::string& id) override { Show(AdsType::Interstitial, id); }
    bool IsRewardedAdReady(const std::string&) const override { return Ready(AdsType::Rewarded); }
    void LoadRewardedAd(const std::string& id) override { journal.push_back("load Rewarded " + id); }
    void ShowRewardedAd(const std::string& id) override { Show(AdsType::Rewarded, id); }
    bool IsAppOpenAdReady(const std::string&) const override { return Ready(AdsType::AppOpen); }
    void LoadAppOpenAd(const std::string& id) override { journal.push_back("load AppOpen " + id); }
    void ShowAppOpenAd(const std::string& id) override { Show(AdsType::AppOpen, id); }

    // Firing notifications.
    void FireInitialized() {
        // The flag is set before the event, so a handler that asks IsInitialized() already gets
        // true.
        initialized = true;
        callbacks.OnSdkInitializedEvent.Invoke();
    }
    // Call this after a show of the same type. Without one, operator[] adds a blank id to
    // lastShown and the event carries that.
    void FireHidden(AdsType type) { Of(type).OnAdHiddenEvent.Invoke(lastShown[type], Info(type)); }
    void FireReward() {
        callbacks.Rewarded.OnAdReceivedRewardEvent.Invoke(lastShown[AdsType::Rewarded], MaxReward{"coin", 1},
                                                          Info(AdsType::Rewarded));
    }
    void FireDisplayFailed(AdsType type) {
        Of(type).OnAdDisplayFailedEvent.Invoke(lastShown[type], MaxErrorInfo{-24, "not ready"}, Info(type));
    }
    void FireLoaded(AdsType type, const std::string& id) { Of(type).OnAdLoadedEvent.Invoke(id, Info(type)); }
    void FireLoadFailed(AdsType type, const std::string& id, const std::string& message) {
        Of(type).OnAdLoadFailedEvent.Invoke(id, MaxErrorInfo{-1009, message});
    }
    void FireRevenue(AdsType type, const std::string& id, double revenue) {
        // Info() knows just the type and reports zero revenue, so the unit id and the amount are
        // filled in here.
        MaxAdInfo info = Info(type);
        info.adUnitIdentifier = id;
        info.revenue = revenue;
        Of(type).OnAdRevenuePaidEvent.Invoke(id, info);
    }

    // The shows, in order ("Interstitial", "Rewarded", "AppOpen").
    std::vector<std::string> Shows() const {
        std::vector<std::string> shows;
        for (const std::string& j : journal) {
            if (j.rfind("show ", 0) == 0) {
                // Cuts the word between "show " and the next space: in "show Rewarded r1" the
                // space is at 13, so 13 - 5 = 8 characters give "Rewarded".
                shows.push_back(j.substr(5, j.find(' ', 5) - 5));
            }
        }
        return shows;
    }
    // Matches from the start of a line, so "load " counts the loads of all formats and "load
    // Rewarded " those of one. Banner lines start with "banner", so "show " does not count them.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& j : journal) {
            n += j.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    MaxSdkCallbacks callbacks;
    // A type with no entry counts as not ready.
    std::map<AdsType, bool> ready;
    // Stays ready after a show (the network refilled at once).
    bool alwaysReady = false;
    std::string sdkKey;
    bool verbose = false;
    int initializeCalls = 0;
    bool initialized = false;
    engine::Color bannerColor;
    std::vector<std::string> journal;
    std::map<AdsType, std::string> lastShown;

private:
    bool Ready(AdsType type) const {
        auto it = ready.find(type);
        return it != ready.end() && it->second;
    }
    // Does not check readiness: a show of an ad that is not ready is recorded too, so a test can
    // catch it. The ad is then used up unless alwaysReady is set.
    void Show(AdsType type, const std::string& id) {
        journal.push_back(std::string("show ") + AdsTypeName(type) + " " + id);
        lastShown[type] = id;
        if (!alwaysReady) {
            ready[type] = false;
        }
    }
    MaxAdCallbacks& Of(AdsType type) {
        switch (type) {
        case AdsType::Interstitial:
            return callbacks.Interstitial;
        case AdsType::Rewarded:
            return callbacks.Rewarded;
        case AdsType::AppOpen:
            return callbacks.AppOpen;
        case AdsType::Banner:
            return callbacks.Banner;
        case AdsType::MRec:
            return callbacks.MRec;
        }
        // Reached just for a value outside the listed types. The switch has no default, which lets
        // compilers warn when a new type is not handled.
        return callbacks.Interstitial;
    }
    static MaxAdInfo Info(AdsType type) {
        const char* format = type == AdsType::Interstitial ? "INTER"
                             : type == AdsType::Rewarded   ? "REWARDED"
                             : type == AdsType::AppOpen    ? "APPOPEN"
                             : type == AdsType::Banner     ? "BANNER"
                                                           : "MREC";
        return MaxAdInfo{"", format, "FakeNet", {}, 0.0};
    }
};

} // namespace adstest
