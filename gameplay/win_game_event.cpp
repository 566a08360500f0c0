/*
 * Writes the win position as an array of x, y and z.
 */
#include "gameplay/win_game_event.hpp"

#include <nlohmann/json.hpp>

void WinGameEvent::Describe(nlohmann::json& fields) const {
    fields["playerPosition"] = {playerPosition.x, playerPosition.y, playerPosition.z};
}
