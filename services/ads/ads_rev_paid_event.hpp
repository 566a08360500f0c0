#pragma once

#include "core/game_event.hpp"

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
};

} // namespace Zelmar::Ads
