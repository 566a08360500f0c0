/*
 * Checks how a singleton finds, creates, keeps and replaces its instance. Instance() uses an
 * object already in the scene if there is one. Otherwise it copies the template named by the
 * type's attribute, or makes an empty object named after the type, and Init has run by the time it
 * returns. The attribute's second argument decides whether the object goes to the kept scene or is
 * lost with the scene it was made in. Several tests share PlacedManager, so the engine reset
 * around each test must leave no instance behind.
 */
#include "core/serialized_singleton.hpp"
#include "core/singleton.hpp"
#include "core/singleton_attribute.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Named namespaces: the singletons' full type names appear in object names
// and warnings.
namespace singleton_test {

using Zelmar::Core::SerializedSingleton;
using Zelmar::Core::Singleton;
using Zelmar::Core::SingletonAttribute;

class PlacedManager final : public Singleton<PlacedManager> {
public:
    void Init() override { ++initCalls; }
    // Tells a kept instance, which reads 1, from a duplicate, which reads 0 because it is
    // destroyed without being initialised.
    int initCalls = 0;
};

// Has no attribute and is not placed by any test, so Instance() has to create it from nothing.
class MissingManager final : public Singleton<MissingManager> {
public:
    void Init() override { ++initCalls; }
    int initCalls = 0;
};

class FromTemplateManager final : public Singleton<FromTemplateManager> {
public:
    // Static, because the template's name is needed before an instance exists.
    static inline const SingletonAttribute SINGLETON_ATTRIBUTE{"SingletonTest/FromTemplate", true};
    void Init() override { initSawValue = authoredValue; }
    int authoredValue = 0;
    // Stays at -1 if Init never runs, and would be 0 if Init ran before the template's value was
    // in place.
    int initSawValue = -1;
};

class NoTemplateManager final : public SerializedSingleton<NoTemplateManager> {
public:
    static inline const SingletonAttribute SINGLETON_ATTRIBUTE{"SingletonTest/Absent", true};
    void Init() override { ++initCalls; }
    int initCalls = 0;
};

class UnnamedManager final : public Singleton<UnnamedManager> {
public:
    static inline const SingletonAttribute SINGLETON_ATTRIBUTE{""};
};

class SceneBoundManager final : public Singleton<SceneBoundManager> {
public:
    // Names the same absent template as NoTemplateManager but leaves out the second argument, so
    // the instance belongs to the current scene.
    static inline const SingletonAttribute SINGLETON_ATTRIBUTE{"SingletonTest/Absent"};
};

// Wakes before everything else in its scene and touches PlacedManager.
class EarlyCaller final : public engine::Behaviour {
public:
    // Ordinary managers have not woken at this point, so Instance() has to find one by searching
    // the scene and cannot rely on a manager having announced itself.
    EarlyCaller() { SetExecutionOrder(-100); }
    // Static, since the scene builder gives the test no pointer to this component. It has to be
    // cleared before each case.
    static inline PlacedManager* seen = nullptr;

protected:
    void Awake() override { seen = &PlacedManager::Instance(); }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logSink = sink});
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::Engine::Instance().Reset();
    }

    static std::vector<engine::SceneObject*> Roots(engine::Scene* scene) {
        std::vector<engine::SceneObject*> roots;
        scene->GetRootGameObjects(roots);
        return roots;
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
};

TEST_F(SingletonTest, DuplicatesInTheSceneKeepTheFirstFound) {
    struct Case {
        const char* scene;
        // Whether something asks for the instance before the managers' own Awake. Both routes must
        // keep the same object.
        bool touchedBeforeWake;
    };
    const Case cases[] = {{"SingletonTest/TwoPlacedTouched", true}, {"SingletonTest/TwoPlacedWoken", false}};
    int index = 900;
    for (const Case& c : cases) {
        engine::Engine::Instance().Reset();
        // The sink lasts through both cases, so old lines are dropped to keep the expected counts
        // at one per case.
        sink->lines.clear();
        EarlyCaller::seen = nullptr;
        // Copied into a plain bool so that the stored builder does not depend on the loop
        // variable.
        const bool touch = c.touchedBeforeWake;
        engine::SceneManager::Register(index++, c.scene, [touch](engine::Scene&) {
            engine::SceneObject::Create("First")->AddComponent<PlacedManager>();
            engine::SceneObject::Create("Second")->AddComponent<PlacedManager>();
            if (touch) {
                // Added last on purpose: it is the execution order, not the order of creation,
                // that makes it wake first.
                engine::SceneObject::Create("Caller")->AddComponent<EarlyCaller>();
            }
        });
        engine::Scene* scene = engine::SceneManager::LoadScene(c.scene);
        ASSERT_NE(scene, nullptr);

        PlacedManager& kept = PlacedManager::Instance();
        EXPECT_EQ(kept.gameObject().name, "First") << c.scene;
        EXPECT_EQ(kept.initCalls, 1) << c.scene;
        if (touch) {
            EXPECT_EQ(EarlyCaller::seen, &kept);
        }
        EXPECT_EQ(sink->Count(engine::LogLevel::Warning,
                              "There is more than one instance of Singleton of type \"singleton_test::PlacedManager\". "
                              "Keeping the first. Destroying the others."),
                  1)
            << c.scene;
        // Looks at the scene's root objects to show that the whole duplicate object is gone, not
        // just its component.
        for (engine::SceneObject* root : Roots(scene)) {
            EXPECT_NE(root->name, "Second") << c.scene;
        }
        EXPECT_EQ(sink->Count(engine::LogLevel::Info, "Singleton Awake First"), 1) << c.scene;
    }
}

TEST_F(SingletonTest, MissingUnannotatedTypeIsCreatedEmptyAndInitialisedBeforeInstanceReturns) {
    MissingManager& created = MissingManager::Instance();
    EXPECT_EQ(created.gameObject().name, "singleton_test::MissingManager");
    EXPECT_EQ(created.initCalls, 1);
    // A second access returns the same object and must not run Init again.
    EXPECT_EQ(&MissingManager::Instance(), &created);
    EXPECT_EQ(created.initCalls, 1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Info, "Singleton Awake singleton_test::MissingManager"), 1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 0);
    // Without an attribute nothing asks for the object to outlive its scene, so it is not put in
    // the kept scene.
    EXPECT_NE(created.gameObject().scene(), engine::SceneManager::KeptScene());
}

TEST_F(SingletonTest, AnnotatedTypeIsCopiedFromItsTemplateAndRenamed) {
    engine::Resources::RegisterTemplate(engine::Template{"SingletonTest/FromTemplate", [](engine::SceneObject& root) {
                                                             // The value is assigned after AddComponent has
                                                             // returned. Init can therefore see 42 only if it
                                                             // runs later, on the finished copy, and not while
                                                             // the template is being built.
                                                             root.AddComponent<FromTemplateManager>().authoredValue = 42;
                                                         }});
    FromTemplateManager& made = FromTemplateManager::Instance();
    EXPECT_EQ(made.gameObject().name, "singleton_test::FromTemplateManager");
    EXPECT_EQ(made.authoredValue, 42);
    EXPECT_EQ(made.initSawValue, 42);
    EXPECT_EQ(made.gameObject().scene(), engine::SceneManager::KeptScene());
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 0);
}

TEST_F(SingletonTest, AnnotatedTypeWithoutTemplateWarnsAndSurvivesSceneChanges) {
    engine::SceneManager::Register(910, "SingletonTest/Next", [](engine::Scene&) {});
    NoTemplateManager& made = NoTemplateManager::Instance();
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning,
                          "Cannot find prefab of singleton_test::NoTemplateManager! Put prefab "
                          "ofsingleton_test::NoTemplateManager into Resources folder"),
              1);
    EXPECT_EQ(made.gameObject().name, "singleton_test::NoTemplateManager");
    EXPECT_EQ(made.initCalls, 1);

    engine::SceneManager::LoadScene("SingletonTest/Next");
    // One frame is run after the load, so that cleanup left for the next frame is done before the
    // instance is checked.
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    // Asked before Instance(), which would create a replacement and hide the loss.
    ASSERT_TRUE(NoTemplateManager::HasInstance());
    EXPECT_EQ(&NoTemplateManager::Instance(), &made);
}

TEST_F(SingletonTest, UnannotatedOrSceneBoundInstanceIsLookedUpAgainAfterASceneChange) {
    engine::SceneManager::Register(911, "SingletonTest/Other", [](engine::Scene&) {});
    SceneBoundManager& first = SceneBoundManager::Instance();
    // The id is saved while the object still exists. Comparing addresses later would prove little,
    // as a new object may be given the old one's memory.
    const int firstId = first.GetInstanceID();
    engine::SceneManager::LoadScene("SingletonTest/Other");
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    EXPECT_FALSE(SceneBoundManager::HasInstance());
    EXPECT_NE(SceneBoundManager::Instance().GetInstanceID(), firstId);
}

TEST_F(SingletonTest, EmptyTemplateNameWarnsAndCreatesEmpty) {
    UnnamedManager& made = UnnamedManager::Instance();
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning, "prefab name is empty singleton_test::UnnamedManager"), 1);
    EXPECT_EQ(made.gameObject().name, "singleton_test::UnnamedManager");
    // IsDontDestroy defaults to false with the one-argument constructor.
    EXPECT_NE(made.gameObject().scene(), engine::SceneManager::KeptScene());
}

TEST_F(SingletonTest, LaterInstanceIsDestroyedAsADuplicateWithoutInit) {
    PlacedManager& kept = PlacedManager::Instance();
    engine::SceneObject* late = engine::SceneObject::Create("Late");
    // Adding the component is enough to expose the duplicate: its object is already marked dead
    // when AddComponent returns.
    PlacedManager& duplicate = late->AddComponent<PlacedManager>();
    EXPECT_FALSE(late->IsAlive());
    EXPECT_EQ(duplicate.initCalls, 0);
    EXPECT_EQ(&PlacedManager::Instance(), &kept);
    EXPECT_EQ(kept.initCalls, 1);
    // The awake message is logged for this duplicate too, so seeing it does not mean that the
    // object was kept.
    EXPECT_EQ(sink->Count(engine::LogLevel::Info, "Singleton Awake Late"), 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedAtTheNextAccess) {
    PlacedManager& first = PlacedManager::Instance();
    engine::Destroy(&first.gameObject());
    // HasInstance reports the loss without creating anything. The replacement is made by the
    // Instance() call that follows.
    EXPECT_FALSE(PlacedManager::HasInstance());
    PlacedManager& second = PlacedManager::Instance();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.initCalls, 1);
}

TEST_F(SingletonTest, AttributeConstructors) {
    const SingletonAttribute both("AdManger", true);
    const SingletonAttribute nameOnly("GameConfig");
    EXPECT_EQ(both.Name, "AdManger");
    EXPECT_TRUE(both.IsDontDestroy);
    EXPECT_EQ(nameOnly.Name, "GameConfig");
    EXPECT_FALSE(nameOnly.IsDontDestroy);
}

} // namespace singleton_test
