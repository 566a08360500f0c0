#pragma once

#include "gameplay/trap.hpp"

// The spiky one: stands on its spot for its life and hurts on contact. Its
// look and its trigger shape are all in its template.
class Zindle final : public Trap {};
