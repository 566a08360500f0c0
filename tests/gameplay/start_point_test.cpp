#include "hazard_world.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/content_enums.hpp"

#include <string>

namespace hazardtest {
namespace {

// A character that stays where the level puts it must not be hit there by
// any trap on any of its spots or by any boss: a level does not begin with
// a heart lost before the player has moved.
class StartPointTest : public HazardWorld {
protected:
    void SetUp() override {
        HazardWorld::SetUp();
        BuildScene();
        playerObject->transform().SetPosition(room.respawnPoint->position());
    }
    int Hearts() { return Controller().playerHp; }
};

TEST_F(StartPointTest, NoTrapOnAnySpotHitsTheStart) {
    struct Case {
        TrapType kind;
        float seconds; // its whole attack
    };
    for (const Case& c : {Case{TrapType::Gorlo, 6.0f}, Case{TrapType::Gorlina, 9.0f}, Case{TrapType::Krompa, 10.0f},
                          Case{TrapType::SkreeBird, 5.0f}}) {
        const auto& spots = room.map->trapTransforms.at(c.kind);
        for (const auto& spot : spots) {
            const engine::Vector3 at = spot->position();
            SCOPED_TRACE(std::string(ToString(c.kind)) + " at " + std::to_string(at.x) + "," +
                         std::to_string(at.y));
            GiveHearts();
            Trap* trap = Place<Trap>(c.kind, at, c.seconds);
            ASSERT_NE(trap, nullptr);
            Seconds(c.seconds);
            EXPECT_EQ(Hearts(), GameController::START_HP);
            trap->SelfDestroy(c.kind);
            Seconds(0.5f);
        }
    }
}

TEST_F(StartPointTest, NoBossHitsTheStartWhileTheCharacterWaits) {
    // Chapter 1's boss is the Gorlo, 2's the bird, 3's the Gorlina.
    for (int chapter : {1, 2, 3}) {
        SCOPED_TRACE(chapter);
        Play(chapter, chapter == 1 ? 2 : 1);
        playerObject->transform().SetPosition(room.respawnPoint->position());
        ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f));
        Seconds(20.0f);
        EXPECT_EQ(Hearts(), GameController::START_HP);
        Controller().WinGame();
        Seconds(0.5f);
    }
}

} // namespace
} // namespace hazardtest
