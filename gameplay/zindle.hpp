#pragma once

#include "gameplay/trap.hpp"

// The spiky one: stands on its spot for its life and hurts on contact. Its
// look and its trigger shape are all in its template.
class Zindle final : public Trap {
public:
    // Its attack is springing up where it stands, so it sounds as it arrives.
    void SetInfo(TrapType trapType, float duration, bool rotate) override;
};
