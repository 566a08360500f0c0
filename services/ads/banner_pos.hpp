/*
 * Gives the four banner edges fixed 32-bit values, from Top at 0.
 */
#pragma once

#include <cstdint>

namespace Zelmar::Ads {

enum class BannerPos : int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

} // namespace Zelmar::Ads
