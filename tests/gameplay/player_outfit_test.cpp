/*
 * Dresses the character in its skins and checks which parts are active and which materials they
 * carry. MaterialCollection gives the material names for a skin and Materials::Get() turns a name
 * into the material to compare with. SetSkin() applies colours and accessories, while
 * SetAliveOutfit() and SetDeadOutfit() switch between two sets of body parts. The tests begin with
 * the rule for a renderer's material slots and end with the materials found on the whole fallen
 * model.
 */
#include "gameplay/player_outfit.hpp"

#include "room_fixture.hpp"

#include "gameplay/material_collection.hpp"

#include "engine/render/materials.hpp"
#include "engine/render/mesh_renderer.hpp"

#include <set>
#include <string>
#include <vector>

namespace {

using room::CharacterTest;

engine::Material M(const char* name) {
    return engine::Material{name, engine::Color::white()};
}

// A renderer with one material gets the suit in that slot; with two or three it goes into the
// second slot and the rest stay, so {a, b, c} becomes {a, suit, c}.
TEST(PlayerOutfitMaterials, OnlyTheSuitSlotIsReplaced) {
    struct Case {
        std::vector<engine::Material> before;
        std::vector<engine::Material> after;
    };
    const engine::Material suit = M("suit");
    for (const Case& c : {Case{{M("a")}, {suit}}, Case{{M("a"), M("b")}, {M("a"), suit}},
                          Case{{M("a"), M("b"), M("c")}, {M("a"), suit, M("c")}}}) {
        SCOPED_TRACE(c.before.size());
        EXPECT_EQ(PlayerOutfit::GetNewMaterials(c.before, suit), c.after);
    }
}

class PlayerOutfitTest : public CharacterTest {
protected:
    PlayerOutfit& Outfit() { return *Player().playerOutfit; }

    // An empty list gives false whichever state is asked for, so a list that was never filled
    // cannot pass a check.
    static bool AllShown(const PlayerOutfit::RendererList& list, bool shown) {
        for (const auto& r : list) {
            if (r->gameObject().activeSelf() != shown) {
                return false;
            }
        }
        return !list.empty();
    }
    // The same rule for lists that hold the scene objects themselves instead of their renderers.
    static bool AllShown(const PlayerOutfit::ObjectList& list, bool shown) {
        for (const auto& o : list) {
            if (o->activeSelf() != shown) {
                return false;
            }
        }
        return !list.empty();
    }
};

TEST_F(PlayerOutfitTest, TheDeadLookSwapsTheUpperBodyAndKeepsTheLegs) {
    Outfit().SetAliveOutfit(ImposterSkinType::GreenNinja);
    EXPECT_TRUE(AllShown(Outfit().upperAliveMesh, true));
    EXPECT_TRUE(AllShown(Outfit().deadMesh, false));
    EXPECT_TRUE(AllShown(Outfit().aliveObjects, true));
    // accessories is indexed by the skin's number. As AllShown() refuses an empty list, this skin
    // must own at least one accessory.
    EXPECT_TRUE(AllShown(Outfit().accessories[static_cast<size_t>(ImposterSkinType::GreenNinja)], true));

    Outfit().SetDeadOutfit();
    EXPECT_TRUE(AllShown(Outfit().upperAliveMesh, false));
    EXPECT_TRUE(AllShown(Outfit().deadMesh, true));
    EXPECT_TRUE(AllShown(Outfit().aliveObjects, false));
    EXPECT_TRUE(AllShown(Outfit().accessories[static_cast<size_t>(ImposterSkinType::GreenNinja)], false));
    EXPECT_TRUE(AllShown(Outfit().lowerAliveMesh, true)) << "neither look touches the legs";

    // Going back to the alive look has to undo the dead one completely, because the same parts are
    // switched on and off rather than created anew.
    Outfit().SetAliveOutfit(ImposterSkinType::GreenNinja);
    EXPECT_TRUE(AllShown(Outfit().upperAliveMesh, true));
    EXPECT_TRUE(AllShown(Outfit().deadMesh, false));
}

TEST_F(PlayerOutfitTest, EachSkinWearsItsColoursAndOnlyItsAccessories) {
    const MaterialCollection& collection = *Manager().materialCollection;
    // The loops below index this list by skin number, so it needs exactly one entry per skin, even
    // for a skin with nothing to wear.
    ASSERT_EQ(Outfit().accessories.size(), static_cast<size_t>(IMPOSTER_SKIN_TYPE_COUNT));
    for (int s = 0; s < IMPOSTER_SKIN_TYPE_COUNT; ++s) {
        const auto skin = static_cast<ImposterSkinType>(s);
        SCOPED_TRACE(ToString(skin));
        Outfit().SetSkin(skin);
        EXPECT_EQ(Outfit().curSkin, skin);
        const engine::Material upper = engine::Materials::Get(collection.GetUpperSkinMaterial(skin));
        const engine::Material lower = engine::Materials::Get(collection.GetLowerSkinMaterial(skin));
        for (const auto& r : Outfit().upperAliveMesh) {
            EXPECT_EQ(r->materials.front(), upper);
        }
        for (const auto& r : Outfit().lowerAliveMesh) {
            EXPECT_EQ(r->materials.front(), lower);
        }
        // The dead mesh carries the lower material in its first slot, not the upper one.
        for (const auto& r : Outfit().deadMesh) {
            EXPECT_EQ(r->materials.front(), lower);
        }
        // Goes through the lists of all skins, not just the current one, so an accessory left on
        // by an earlier pass of the outer loop is caught.
        for (int other = 0; other < IMPOSTER_SKIN_TYPE_COUNT; ++other) {
            for (const auto& accessory : Outfit().accessories[static_cast<size_t>(other)]) {
                EXPECT_EQ(accessory->activeSelf(), other == s) << accessory->name;
            }
        }
    }
}

TEST_F(PlayerOutfitTest, TheCharacterStartsInTheProfilesSkin) {
    // Set before the character starts: a fresh scene with the skin chosen.
    engine::Engine::Instance().Reset();
    // Calls the base fixture's set-up directly, because this test creates the character itself,
    // after the profile has been changed.
    RoomTest::SetUp();
    BuildRoom(false);
    Profile().skinProfile.currentSkin = ImposterSkinType::OrangeCat;
    engine::SceneObject* body = engine::Instantiate(*engine::Resources::LoadTemplate("Player"));
    // The skin is read after one frame, which gives the new character the chance to start and take
    // it from the profile.
    Frames(1);
    EXPECT_EQ(body->GetComponent<PlayerOutfit>()->curSkin, ImposterSkinType::OrangeCat);
}

} // namespace

namespace {

// What a player sees of the character: the material of every renderer
// that is drawn.
std::set<std::string> ShownMaterials(const engine::Transform& model) {
    std::vector<engine::MeshRenderer*> renderers;
    model.gameObject().GetComponentsInChildren(renderers);
    // A set counts a material once however many renderers use it, so its size is the number of
    // different names.
    std::set<std::string> names;
    for (const engine::MeshRenderer* r : renderers) {
        for (const engine::Material& m : r->materials) {
            names.insert(m.name);
        }
    }
    return names;
}

TEST_F(PlayerOutfitTest, TheFallenHeroStillWearsItsSkin) {
    const MaterialCollection& collection = *Manager().materialCollection;
    const engine::Transform& model = *Player().model;
    for (const ImposterSkinType skin : {ImposterSkinType::Red, ImposterSkinType::GreenNinja, ImposterSkinType::OrangeCat,
                                        ImposterSkinType::YellowBlackSuit}) {
        SCOPED_TRACE(ToString(skin));
        Outfit().SetAliveOutfit(skin);
        Outfit().SetDeadOutfit();
        const std::set<std::string> shown = ShownMaterials(model);
        EXPECT_TRUE(shown.count(collection.GetUpperSkinMaterial(skin))) << "the suit's main colour";
        EXPECT_TRUE(shown.count(collection.GetLowerSkinMaterial(skin))) << "its trim";
        // The upper and lower materials account for two names at most, so at least one more has to
        // come from some other part of the model.
        EXPECT_GE(shown.size(), 3u) << "more than a block in one colour";
        for (int other = 0; other < IMPOSTER_SKIN_TYPE_COUNT; ++other) {
            const auto o = static_cast<ImposterSkinType>(other);
            // Skins may share an upper material. One with the same name as the worn skin's is left
            // out, since finding it would not show that a wrong skin is on.
            if (o != skin && collection.GetUpperSkinMaterial(o) != collection.GetUpperSkinMaterial(skin)) {
                EXPECT_FALSE(shown.count(collection.GetUpperSkinMaterial(o))) << ToString(o);
            }
        }
        // The parts seen only in death are kept in two lists apart from deadMesh, so the alive
        // look has to switch off the contents of both as well.
        Outfit().SetAliveOutfit(skin);
        for (const auto& dead : Outfit().deadObjects) {
            EXPECT_FALSE(dead->activeSelf()) << "the dead-only parts go with the revive: " << dead->name;
        }
        for (const auto& dead : Outfit().deadUpperMesh) {
            EXPECT_FALSE(dead->gameObject().activeSelf()) << dead->gameObject().name;
        }
    }
}

} // namespace
