/*
 * Defines the advertisement kinds shared by unit id tables, events and traces.
 */
#pragma once

#include <cstdint>

namespace Zelmar::Ads {

enum class AdsType : uint8_t { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3, MRec = 4 };

// Returns a string literal, so the pointer stays valid; values outside the enum give "Unknown".
const char* AdsTypeName(AdsType type);

} // namespace Zelmar::Ads
