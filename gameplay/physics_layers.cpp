/*
 * Compares the layer names the engine reports with those the code expects, and returns the
 * mismatches as readable messages without logging or correcting them.
 */
#include "gameplay/physics_layers.hpp"

#include "engine/physics/layer_mask.hpp"

std::vector<std::string> PhysicsLayers::Check() {
    std::vector<std::string> problems;
    for (const Named& expected : ALL) {
        const std::string actual = engine::LayerMask::LayerToName(expected.layer);
        // An expected name may be empty; layer 14 is then reported as soon as it has a name.
        if (actual != expected.name) {
            problems.push_back("layer " + std::to_string(expected.layer) + " is named \"" + actual +
                               "\" where the game expects " +
                               (expected.name.empty() ? std::string("no name")
                                                      : "\"" + std::string(expected.name) + "\""));
        }
    }
    return problems;
}
