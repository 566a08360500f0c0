// The bot's one-walk census must list, for every kind, exactly what the
// scene-wide lookup of that kind finds, in the same order, as objects come
// and go; and it must not walk again while nothing changed.
#include "bot_world.hpp"

#include "bot/bot_census.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/effect_destroy.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/projectile.hpp"

#include "screens/tutorial_mask.hpp"

#include "engine/engine.hpp"
#include "engine/ui/button.hpp"

#include <string>
#include <vector>

namespace bottest {
namespace {

template <class T>
std::vector<T*> Lookup() {
    std::vector<T*> found;
    engine::FindObjectsOfType<T>(found);
    return found;
}

class BotCensusTest : public BotWorld {
protected:
    // Compares every list with the lookup; counts the kinds seen.
    void Check(const std::string& when) {
        SCOPED_TRACE(when);
        BotCensus& census = BotCensus::Shared();
        EXPECT_EQ(census.projectiles(), Lookup<Projectile>());
        EXPECT_EQ(census.bossShots(), Lookup<GorloBossProjectile>());
        EXPECT_EQ(census.traps(), Lookup<Trap>());
        EXPECT_EQ(census.bosses(), Lookup<Boss>());
        EXPECT_EQ(census.effects(), Lookup<EffectDestroy>());
        EXPECT_EQ(census.diamonds(), Lookup<Diamond>());
        EXPECT_EQ(census.buttons(), Lookup<engine::Button>());
        EXPECT_EQ(census.masks(), Lookup<TutorialMask>());
        seen[0] += census.projectiles().empty() ? 0 : 1;
        seen[1] += census.traps().empty() ? 0 : 1;
        seen[2] += census.bosses().empty() ? 0 : 1;
        seen[3] += census.effects().empty() ? 0 : 1;
        seen[4] += census.diamonds().empty() ? 0 : 1;
        seen[5] += census.buttons().empty() ? 0 : 1;
    }

    int seen[6] = {};
};

TEST_F(BotCensusTest, ListsWhatEachLookupFindsAsTheSceneChanges) {
    BuildWithCharacter({-3.5f, -3.5f, 0.0f});
    GiveHearts();
    // Buttons at the root, deeper down, under an inactive parent and on an
    // object that goes away.
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    panel->AddComponent<engine::Button>();
    engine::SceneObject* inner = engine::SceneObject::Create("Inner", &panel->transform());
    inner->AddComponent<engine::Button>();
    engine::SceneObject* hidden = engine::SceneObject::Create("Hidden");
    engine::SceneObject::Create("HiddenButton", &hidden->transform())->AddComponent<engine::Button>();
    hidden->SetActive(false);
    engine::SceneObject* doomed = engine::SceneObject::Create("Doomed", &panel->transform());
    doomed->AddComponent<engine::Button>();
    Check("built");
    engine::Destroy(doomed);
    Check("a button destroyed");
    Frames(1);
    Check("a button gone");
    hidden->SetActive(true);
    Check("an inactive parent shown");
    panel->SetActive(false);
    Check("a parent hidden");

    struct Level {
        int chapter;
        int index;
    };
    for (const Level level : {Level{1, 2}, Level{2, 3}, Level{3, 1}}) {
        Play(level.chapter, level.index);
        // A trap of one's own too, whose shots come and go.
        Place<Trap>(TrapType::Gorlo, {5.0f, 2.5f, 0.0f}, 6.0f);
        for (int look = 0; look < 40; ++look) {
            GiveHearts();
            Frames(9);
            Check("level " + std::to_string(level.chapter) + "-" + std::to_string(level.index) + ", look " +
                  std::to_string(look));
        }
    }
    // The levels brought every kind of hazard, so the comparisons meant
    // something.
    const char* kinds[] = {"projectiles", "traps", "bosses", "effects", "diamonds", "buttons"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_GT(seen[k], 0) << "no " << kinds[k] << " were ever seen";
    }
}

TEST_F(BotCensusTest, AskingAgainWithoutAChangeDoesNotWalk) {
    BuildWithCharacter({-3.5f, -3.5f, 0.0f});
    BotCensus& census = BotCensus::Shared();
    census.traps();
    const uint64_t walks = census.walks();
    // Every list, twice: one walk served them all.
    for (int round = 0; round < 2; ++round) {
        census.projectiles();
        census.bossShots();
        census.traps();
        census.bosses();
        census.effects();
        census.diamonds();
        census.buttons();
        census.masks();
    }
    EXPECT_EQ(census.walks(), walks);
    engine::SceneObject::Create("Another")->AddComponent<engine::Button>();
    EXPECT_EQ(census.buttons(), Lookup<engine::Button>());
    EXPECT_EQ(census.walks(), walks + 1);
}

} // namespace
} // namespace bottest
