#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

#include <vector>

namespace engine {
class SceneObject;
}
class AddCointEvent;

// The coins of a win fly from the win panel's reward to the coin counter:
// when the win panel pays, a few coin pictures leave the reward one after
// another and land on the counter, then go. Real time, so a stopped game
// does not hold them; none under reduced motion. Sits on a full-screen
// rectangle with its own canvas over the coin bar.
class CoinFly final : public engine::Behaviour {
public:
    static constexpr int COIN_COUNT = 6;
    static constexpr float FLIGHT_SECONDS = 0.55f;
    static constexpr float STAGGER_SECONDS = 0.07f;
    static constexpr float COIN_SIZE = 90.0f;

    // Sends the coins from `from` to `to` (world positions of the screen
    // space); false, sending none, under reduced motion.
    bool Fly(engine::Vector3 from, engine::Vector3 to);
    // Coins still on their way.
    int InFlight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddCoinHandle(const AddCointEvent& record);

    std::vector<engine::Ref<engine::SceneObject>> coins_;
};
