#pragma once

// The hazard world of the gameplay tests with the real character in it
// instead of the stand-in, and the built-in player at its controls. A case
// sets up a hazard that would hit a character standing still, and the
// test runs it twice: once with nobody at the controls (it must hit) and
// once with the bot (it must not).
#include "gameplay/hazard_world.hpp"

#include "bot/bot_pilot.hpp"

#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_controller.hpp"

#include "engine/input/input_devices.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/resources.hpp"

#include <functional>
#include <string>

namespace bottest {

class BotWorld : public hazardtest::HazardWorld {
protected:
    void SetUp() override {
        HazardWorld::SetUp();
        MoveTutorialLink::Disconnect();
    }
    void TearDown() override {
        for (const char* key : {"<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/space"}) {
            engine::InputDevices::Release(key);
        }
        MoveTutorialLink::Disconnect();
        HazardWorld::TearDown();
    }

    // The room, the managers and the real character standing at `feet`.
    void BuildWithCharacter(engine::Vector3 feet) {
        BuildScene();
        engine::Destroy(playerObject);
        const engine::Template* character = engine::Resources::LoadTemplate("Player");
        ASSERT_NE(character, nullptr);
        playerObject = engine::Instantiate(*character, feet, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        Controller().player = playerObject;
        Frames(2);
        Stand(feet);
    }

    PlayerController& Character() { return *playerObject->GetComponent<PlayerController>(); }

    // Puts the character at `feet`, at rest, and lets it settle there.
    void Stand(engine::Vector3 feet) {
        engine::CharacterMover& mover = *Character().characterController;
        mover.SetEnabled(false);
        playerObject->transform().SetPosition(feet);
        mover.SetEnabled(true);
        Character().velocity = engine::Vector3::zero();
        Frames(10);
    }

    void AddBot(float skill = 1.0f) {
        engine::SceneObject* object = engine::SceneObject::Create("BotPilot");
        BotPilot& pilot = object->AddComponent<BotPilot>();
        pilot.SetSkill(skill);
        bot = &pilot;
    }

    // Hearts lost while `seconds` of play pass.
    int HeartsLostIn(float seconds) {
        const int before = Controller().playerHp;
        Seconds(seconds);
        return before - Controller().playerHp;
    }

    BotPilot* bot = nullptr;
};

} // namespace bottest
