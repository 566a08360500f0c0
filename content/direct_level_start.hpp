#pragma once

#include "engine/behaviour.hpp"

// Starts the level at a chosen position once the game scene runs, without
// the chapter map: the way in for `--start`. It waits, kept across the
// scene change, until the level controller exists and the game scene's
// behaviours have started, puts the profile at the position, starts the
// level and removes itself.
class DirectLevelStart final : public engine::Behaviour {
public:
    DirectLevelStart(int chapter, int level) : chapter_(chapter), level_(level) {}

protected:
    void Update() override;

private:
    int chapter_;
    int level_;
};
