/*
 * Checks that engine::SceneQuery, which keeps its result between calls, still agrees with a full
 * engine::FindObjectsOfType lookup. The first test runs a table of scene edits, each on a freshly
 * reset engine, and compares the two straight after the edit and again one frame later. The second
 * reads the query's walks() counter to show that moving an object costs no new walk, while
 * deactivating it costs exactly one.
 */
#include "engine_fixture.hpp"

#include "engine/scene_query.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

class Marker final : public engine::Behaviour {};

class SceneQueryTest : public EngineTest {
protected:
    // What a fresh lookup sees, for comparison with the cached one.
    static std::vector<Marker*> Fresh() {
        // Returned as a vector so that EXPECT_EQ compares order as well as content; the
        // "reordered" edit depends on that.
        std::vector<Marker*> all;
        engine::FindObjectsOfType<Marker>(all);
        return all;
    }
};

struct SceneEdit {
    std::string what;
    std::function<void(engine::SceneObject& a, engine::SceneObject& b, engine::SceneObject& parent)> apply;
};

TEST_F(SceneQueryTest, ACachedLookupSeesEveryChangeToWhatALookupFinds) {
    const SceneEdit edits[] = {
        {"an object deactivated", [](engine::SceneObject& a, engine::SceneObject&, engine::SceneObject&) { a.SetActive(false); }},
        {"its parent deactivated", [](engine::SceneObject& a, engine::SceneObject&, engine::SceneObject& parent) {
             // The marker's object is attached while the parent is still active, so the change has
             // to reach it through its ancestor.
             a.transform().SetParent(&parent.transform(), false);
             parent.SetActive(false);
         }},
        {"moved under an inactive parent", [](engine::SceneObject&, engine::SceneObject& b, engine::SceneObject& parent) {
             // The reverse order of the row above: the parent is already off, and the move alone
             // takes b out of the result.
             parent.SetActive(false);
             b.transform().SetParent(&parent.transform(), false);
         }},
        {"destroyed", [](engine::SceneObject& a, engine::SceneObject&, engine::SceneObject&) { engine::Destroy(&a); }},
        {"a marker added", [](engine::SceneObject&, engine::SceneObject&, engine::SceneObject& parent) { parent.AddComponent<Marker>(); }},
        {"a new object with a marker", [](engine::SceneObject&, engine::SceneObject&, engine::SceneObject&) {
             engine::SceneObject::Create("c")->AddComponent<Marker>();
         }},
        {"reordered", [](engine::SceneObject&, engine::SceneObject& b, engine::SceneObject&) { b.transform().SetAsFirstSibling(); }},
    };
    for (const SceneEdit& edit : edits) {
        // Each row starts from an empty scene, so no edit can lean on what an earlier one left.
        engine::Engine::Instance().Reset();
        engine::SceneObject* parent = engine::SceneObject::Create("parent");
        engine::SceneObject* a = engine::SceneObject::Create("a");
        engine::SceneObject* b = engine::SceneObject::Create("b");
        a->AddComponent<Marker>();
        b->AddComponent<Marker>();
        engine::SceneQuery<Marker> query;
        // This first Find fills the cache before the edit. Without it the next Find would be a
        // first lookup and would prove nothing about staleness.
        ASSERT_EQ(query.Find(), Fresh()) << edit.what;
        edit.apply(*a, *b, *parent);
        EXPECT_EQ(query.Find(), Fresh()) << edit.what;
        Frames(1);
        EXPECT_EQ(query.Find(), Fresh()) << edit.what << ", a frame later";
    }
}

TEST_F(SceneQueryTest, ScenesThatOnlyMoveAreNotWalkedAgain) {
    engine::SceneObject* a = engine::SceneObject::Create("a");
    a->AddComponent<Marker>();
    engine::SceneQuery<Marker> query;
    ASSERT_EQ(query.Find().size(), 1u);
    // Taken after the first Find, so the walk that filled the cache is not counted.
    const uint64_t walks = query.walks();
    for (int i = 0; i < 10; ++i) {
        a->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(query.Find().size(), 1u);
    }
    EXPECT_EQ(query.walks(), walks);
    a->SetActive(false);
    EXPECT_TRUE(query.Find().empty());
    EXPECT_EQ(query.walks(), walks + 1);
}

} // namespace
