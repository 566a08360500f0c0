#pragma once

#include "engine/behaviour.hpp"

// A marker on the bomb's template; the bomb's flight is Bomb's. Its start
// and per-frame steps do nothing.
class GorlinaProjectile final : public engine::Behaviour {};
