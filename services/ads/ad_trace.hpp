#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Zelmar::Ads {

// "ad" records of the run's trace: the game's requests and the network's
// notifications, so a run's advertising can be checked afterwards.
class AdTrace final {
public:
    static void Write(const nlohmann::json& fields);

    AdTrace() = delete;
};

} // namespace Zelmar::Ads
