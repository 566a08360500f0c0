/*
 * Carries one revenue report over the event bus and describes it as JSON. AdManager keeps a single
 * instance and overwrites it for the next payment, so a handler needing the values later must copy
 * them.
 */
#pragma once

#include "core/game_event.hpp"
#include <nlohmann/json.hpp>

#include <string>

namespace Zelmar::Ads {

// Raised for every revenue report of the network.
class AdsRevPaidEvent final : public Core::GameEvent {
public:
    std::string adUnitId;
    std::string adPlatform;
    std::string adFormat;
    std::string adSource;
    std::string currency;
    double value = 0.0;
    void Describe(nlohmann::json& fields) const override {
        fields["adUnitId"] = adUnitId;
        fields["adPlatform"] = adPlatform;
        fields["adFormat"] = adFormat;
        fields["adSource"] = adSource;
        fields["currency"] = currency;
        fields["value"] = value;
    }
};

} // namespace Zelmar::Ads
