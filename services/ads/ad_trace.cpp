/*
 * Passes each record to the engine's trace under the "ad" name.
 */
#include "services/ads/ad_trace.hpp"

#include "engine/trace.hpp"

namespace Zelmar::Ads {

void AdTrace::Write(const nlohmann::json& fields) {
    engine::Trace::Write("ad", fields);
}

} // namespace Zelmar::Ads
