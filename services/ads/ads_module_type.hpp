/*
 * Names the selectable advertising networks; AdManager::CreateAdModule builds a module for
 * ApplovinMax.
 */
#pragma once

#include <cstdint>

namespace Zelmar::Ads {

enum class AdsModuleType : uint8_t { ApplovinMax = 0, YodoAds = 1 };

} // namespace Zelmar::Ads
