#pragma once

#include "core/callback_list.hpp"

#include <string>

namespace Zelmar::Ads {

enum class MaxBannerPosition { TopCenter, BottomCenter, CenterLeft, CenterRight };

// What the network says about one advertisement.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;    // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC"
    std::string networkName; // the mediated network that served it
    std::string placement;
    double revenue = 0.0; // USD
};

struct MaxErrorInfo {
    int code = 0;
    std::string message;
};

struct MaxReward {
    std::string label;
    int amount = 0;
};

// The notifications of one advertisement kind; the SDK raises them on the
// main thread, never inside the call that caused them.
struct MaxAdCallbacks {
    Core::CallbackList<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    Core::CallbackList<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    Core::CallbackList<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    Core::CallbackList<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    Core::CallbackList<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
    Core::CallbackList<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    Core::CallbackList<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    // Rewarded advertisements only; arrives before the hidden notification.
    Core::CallbackList<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
};

struct MaxSdkCallbacks {
    Core::CallbackList<> OnSdkInitializedEvent;
    MaxAdCallbacks Interstitial;
    MaxAdCallbacks Rewarded;
    MaxAdCallbacks AppOpen;
    MaxAdCallbacks Banner;
    MaxAdCallbacks MRec;
};

} // namespace Zelmar::Ads
