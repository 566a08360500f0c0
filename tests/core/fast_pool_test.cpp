/*
 * Exercises the pool manager, its pools and the extension helpers against a real engine that is
 * reset around each test. The fixture registers two templates, puts one manager in the scene and
 * installs a log sink, so a test can make a pool, take and return copies, and then check the
 * cached count, the logged messages and the scene tree. Copies carry a probe that writes its hooks
 * to a shared journal, which is how the order of enabling, disabling and notifying is checked. The
 * engine reset has to come before the templates and the manager are made.
 */
#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_extensions.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "core/pool/i_fast_pool_item.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Zelmar::Core::Runtime::Pool::FastPool;
using Zelmar::Core::Runtime::Pool::FastPoolExtensions;
using Zelmar::Core::Runtime::Pool::FastPoolManager;
using Zelmar::Core::Runtime::Pool::IFastPoolItem;
using Zelmar::Core::Runtime::Pool::PoolItemNotificationType;

namespace {

// Counts the hooks and notifications a pooled copy receives, into a journal
// shared by every copy.
class PoolProbe final : public engine::Behaviour, public IFastPoolItem {
public:
    // Static because the pool builds the copies, so a test has no chance to hand each one a
    // journal. The fixture points it at its own vector and sets it back to null before that vector
    // goes away.
    static inline std::vector<std::string>* journal = nullptr;

    void OnFastInstantiate() override { Note("item+"); }
    void OnFastDestroy() override { Note("item-"); }

protected:
    // Lets plain scene objects (not built from a template) serve as templates.
    engine::Component* CloneInto(engine::SceneObject& target) const override {
        // An empty probe is a full copy, since the probe holds no state of its own.
        return &target.AddComponent<PoolProbe>();
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    // The message text goes into the journal as it is, so a sent message reads "OnFastInstantiate"
    // while the interface call reads "item+". That difference tells the tests which route a
    // notification took.
    void ReceiveMessage(std::string_view message) override { Note(std::string(message)); }

private:
    void Note(const std::string& what) {
        if (journal) {
            // Entries read "object name:event". Copies of one template share its name, so the
            // journal shows what happened and in what order, but not to which of several copies.
            journal->push_back(gameObject().name + ":" + what);
        }
    }
};

// Holds the scene that the tests share: a sink for log lines, a journal for probe events, two
// templates and one manager. The template, object and manager pointers do not own what they point
// to.
class FastPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = std::make_shared<engine::MemoryLogSink>();
        // The sink is handed over with the reset, so it also catches what is logged during the
        // rest of the setup.
        testsupport::ResetEngine({.logSink = sink});
        PoolProbe::journal = &journal;
        engine::Resources::RegisterTemplate(engine::Template{"PoolTest/Gem", [](engine::SceneObject& root) {
                                                                 root.AddComponent<PoolProbe>();
                                                             }});
        // The child has a probe of its own, so a message sent to the root alone can be told from
        // one broadcast to the whole tree.
        engine::Resources::RegisterTemplate(engine::Template{"PoolTest/Spark", [](engine::SceneObject& root) {
                                                                 root.AddComponent<PoolProbe>();
                                                                 engine::SceneObject* child = engine::SceneObject::Create(
                                                                     "SparkChild", &root.transform());
                                                                 child->AddComponent<PoolProbe>();
                                                             }});
        gem = engine::Resources::LoadTemplate("PoolTest/Gem");
        spark = engine::Resources::LoadTemplate("PoolTest/Spark");
        managerObject = engine::SceneObject::Create("Pools");
        manager = &managerObject->AddComponent<FastPoolManager>();
    }
    void TearDown() override {
        // Detached before the engine is reset, so hooks that run while objects are torn down write
        // nothing.
        PoolProbe::journal = nullptr;
        engine::Log::RemoveSink(sink);
        engine::Engine::Instance().Reset();
    }

    // "Active" refers to the scene, not to the objects: switched-off cached copies are listed too,
    // and several tests find them this way by name.
    static std::vector<engine::SceneObject*> ActiveRoots() {
        std::vector<engine::SceneObject*> roots;
        engine::SceneManager::GetActiveScene()->GetRootGameObjects(roots);
        return roots;
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
    std::vector<std::string> journal;
    const engine::Template* gem = nullptr;
    const engine::Template* spark = nullptr;
    engine::SceneObject* managerObject = nullptr;
    FastPoolManager* manager = nullptr;
};

TEST_F(FastPoolTest, FirstRequestMakesAHiddenSourceAndFiveCachedCopies) {
    FastPool* pool = FastPoolManager::GetPool(gem, true);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsValid());
    EXPECT_EQ(pool->Cached(), 5);
    EXPECT_EQ(pool->Name(), "PoolTest/Gem");
    EXPECT_EQ(manager->Pools().size(), 1u);
    // Asking again must give the same pool, not a second one for the same template.
    EXPECT_EQ(FastPoolManager::GetPool(gem, true), pool);

    // The only child is the hidden source. The five cached copies are not placed under the manager
    // but at the top of the scene, where the loop below counts them.
    ASSERT_EQ(managerObject->transform().childCount(), 1);
    engine::SceneObject& hidden = managerObject->transform().GetChild(0)->gameObject();
    EXPECT_EQ(hidden.name, "PoolTest/Gem_SceneSource");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(pool->SourceObject(), &hidden);

    int cachedAtTop = 0;
    for (engine::SceneObject* root : ActiveRoots()) {
        if (root->name == "PoolTest/Gem") {
            EXPECT_FALSE(root->activeSelf());
            ++cachedAtTop;
        }
    }
    EXPECT_EQ(cachedAtTop, 5);
}

TEST_F(FastPoolTest, TakesReturnTheCachedCopiesLastFirstThenAFreshActiveOne) {
    FastPool* pool = FastPoolManager::GetPool(gem, true);
    // Relies on the scene listing its roots in creation order, so that index 4 is the copy cached
    // last.
    std::vector<engine::SceneObject*> cachedOrder;
    for (engine::SceneObject* root : ActiveRoots()) {
        if (root->name == "PoolTest/Gem") {
            cachedOrder.push_back(root);
        }
    }
    ASSERT_EQ(cachedOrder.size(), 5u);
    // The cache works as a stack: the takes return indices 4, 3, 2, 1 and 0, and each copy is
    // active by the time it is handed out.
    for (int i = 4; i >= 0; --i) {
        engine::SceneObject* taken = pool->FastInstantiate();
        EXPECT_EQ(taken, cachedOrder[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(taken->activeInHierarchy());
    }
    // The sixth take finds the cache empty, so the pool makes a new copy, which must differ from
    // all five earlier ones.
    engine::SceneObject* fresh = pool->FastInstantiate();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pool->Cached(), 0);
    for (engine::SceneObject* c : cachedOrder) {
        EXPECT_NE(fresh, c);
    }
}

TEST_F(FastPoolTest, EveryGetPoolFormCreatesAMissingPool) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        FastPool* (*get)(const engine::Template*);
        int expectedCached;
        bool keyedByTemplate;
    };
    const Case cases[] = {
        {"template, false", [](const engine::Template* t) { return FastPoolManager::GetPool(t, false); }, 5, true},
        {"template, preload 2", [](const engine::Template* t) { return FastPoolManager::GetPool(t, 2, false); }, 2, true},
        {"id 77", [](const engine::Template* t) { return FastPoolManager::GetPool(77, t, false); }, 0, false},
    };
    for (const Case& c : cases) {
        // Each case needs an empty registry. Without the reset, the "preload 2" case would find
        // the pool left by the first case and see 5 cached copies instead of 2. The loop goes on
        // using gem, so it depends on the template outliving the reset.
        engine::Engine::Instance().Reset();
        managerObject = engine::SceneObject::Create("Pools");
        manager = &managerObject->AddComponent<FastPoolManager>();
        FastPool* pool = c.get(gem);
        ASSERT_NE(pool, nullptr) << c.label;
        EXPECT_EQ(pool->Cached(), c.expectedCached) << c.label;
        EXPECT_EQ(manager->FindPool(pool->ID()), pool) << c.label;
        // A pool keyed by its template reports no custom ID, while the one asked for by number
        // keeps 77 as its ID.
        EXPECT_EQ(pool->UsesCustomID(), !c.keyedByTemplate) << c.label;
        if (!c.keyedByTemplate) {
            EXPECT_EQ(pool->ID(), 77);
        }
    }
}

TEST_F(FastPoolTest, ComponentFormsUseTheComponentsSceneObject) {
    engine::SceneObject* source = engine::SceneObject::Create("Loose");
    PoolProbe& probe = source->AddComponent<PoolProbe>();
    FastPool* pool = FastPoolManager::GetPool(&probe, true);
    ASSERT_NE(pool, nullptr);
    // A pool made from a scene object is keyed by that object's instance ID, not by the
    // component's. Unlike the template form, this one preloads nothing.
    EXPECT_EQ(pool->ID(), source->GetInstanceID());
    EXPECT_EQ(pool->Cached(), 0);
    // The pool already exists, so it comes back unchanged and the preload of 3 is ignored. The
    // last check of this test shows it: one take and one return end at 1 cached copy, where a
    // preload would have led to 3.
    EXPECT_EQ(FastPoolManager::CreatePoolC(&probe, true, 3, 0), pool);
    EXPECT_EQ(FastPoolManager::CreatePoolC(nullptr, true, 3, 0), nullptr);

    // The component passed in picks the pool and also sets the type returned, so the caller gets
    // the probe on the copy rather than its scene object. The return call names the pool by the
    // same source component.
    PoolProbe* taken = FastPoolExtensions::FastInstantiate(&probe);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(&taken->gameObject(), source);
    FastPoolExtensions::FastDestroy(taken, &probe);
    EXPECT_EQ(pool->Cached(), 1);
}

TEST_F(FastPoolTest, NullTemplatesAndNullReturnsAreLoggedAndYieldNothing) {
    struct Case {
        const char* label;
        // The casts on the null pointers below choose the overload, because a bare nullptr would
        // fit several of them.
        void (*call)();
        engine::LogLevel level;
        const char* message;
    };
    const Case cases[] = {
        {"GetPool template", [] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<const engine::Template*>(nullptr), true), nullptr); },
         engine::LogLevel::Error, "Trying to get pool for null object"},
        {"GetPool object", [] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<engine::SceneObject*>(nullptr), 3, true), nullptr); },
         engine::LogLevel::Error, "Trying to get pool for null object"},
        {"GetPool component", [] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<engine::Component*>(nullptr), true), nullptr); },
         engine::LogLevel::Error, "Trying to get pool for null object"},
        {"CreatePool", [] { EXPECT_EQ(FastPoolManager::CreatePool(static_cast<const engine::Template*>(nullptr), true, 1, 0), nullptr); },
         engine::LogLevel::Error, "Creating pool with null object"},
        {"CreatePool id", [] { EXPECT_EQ(FastPoolManager::CreatePool(5, static_cast<engine::SceneObject*>(nullptr), true, 1, 0), nullptr); },
         engine::LogLevel::Error, "Creating pool with null object"},
        {"GetPool unknown id", [] { EXPECT_EQ(FastPoolManager::GetPool(5, static_cast<engine::SceneObject*>(nullptr), true), nullptr); },
         engine::LogLevel::Error, "Creating pool with null object"},
    };
    // The sink is emptied for each case and must then hold exactly one line, so a null argument
    // may not set off a chain of further messages. In the unknown ID case no pool 5 exists, so the
    // call goes on to creation and the message is the one about creating.
    for (const Case& c : cases) {
        sink->lines.clear();
        c.call();
        EXPECT_EQ(sink->Count(c.level, c.message), 1) << c.label;
        EXPECT_EQ(sink->lines.size(), 1u) << c.label;
    }
    // None of the failed calls may leave a half-made pool behind in the registry.
    EXPECT_TRUE(manager->Pools().empty());

    FastPool* pool = FastPoolManager::GetPool(gem, true);
    sink->lines.clear();
    // Returning null is only a warning, and the cache keeps its 5 copies.
    pool->FastDestroy(static_cast<engine::SceneObject*>(nullptr));
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning, "Attempt to destroy a null object"), 1);
    EXPECT_EQ(pool->Cached(), 5);
}

TEST_F(FastPoolTest, ReturnBeyondCapacityDestroysTheCopy) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 2, 2);
    ASSERT_EQ(pool->Cached(), 2);
    // MakeClone bypasses the cache, so the pool stays full at 2 of 2. A copy from FastInstantiate
    // would not do here: the take would lower the count to 1 and the return would fit again.
    engine::SceneObject* extra = pool->MakeClone(engine::Vector3::zero(), engine::Quaternion::identity(), nullptr);
    extra->SetActive(true);
    journal.clear();
    pool->FastDestroy(extra);
    EXPECT_FALSE(extra->IsAlive());
    EXPECT_EQ(pool->Cached(), 2);
    // Dropping a surplus copy is normal behaviour, so nothing is logged.
    EXPECT_EQ(sink->lines.size(), 0u);
}

TEST_F(FastPoolTest, TakingUnderAParentSetsLocalValuesAndTheParentSticks) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 1, 0);
    engine::SceneObject* holder = engine::SceneObject::Create("Holder");
    // The holder is moved away from the origin so that local and world values differ. If the pool
    // set (1, 2, 3) as a world position, the local one would come out as (-9, 2, 3) and the check
    // would fail.
    holder->transform().SetPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
    const engine::Vector3 local(1.0f, 2.0f, 3.0f);
    const engine::Quaternion turn = engine::Quaternion::Euler(engine::Vector3(0.0f, 90.0f, 0.0f));

    engine::SceneObject* copy = pool->FastInstantiate(local, turn, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->transform().localPosition(), local);
    EXPECT_NEAR(engine::Quaternion::Angle(copy->transform().localRotation(), turn), 0.0f, 1e-3f);

    // ParentOnCache is not set here, so the returned copy stays under the holder. The next take,
    // without arguments, puts the local position back to zero but leaves the parent alone, which
    // callers reusing a copy have to expect.
    pool->FastDestroy(copy);
    engine::SceneObject* again = pool->FastInstantiate();
    EXPECT_EQ(again, copy);
    EXPECT_EQ(again->transform().parent(), &holder->transform());
    EXPECT_EQ(again->transform().localPosition(), engine::Vector3::zero());
}

TEST_F(FastPoolTest, ParentOnCacheMovesReturnedCopiesUnderTheManager) {
    auto configured = std::make_unique<FastPool>(gem);
    configured->ParentOnCache = true;
    configured->PreloadCount = 1;
    configured->SetCustomID(3);
    engine::SceneObject* second = engine::SceneObject::Create("Pools2");
    // The object is switched off first, so the manager does not start before its pool has been
    // added. Switching it on further down is what registers the pool.
    second->SetActive(false);
    FastPoolManager& fresh = second->AddComponent<FastPoolManager>();
    fresh.AddPredefinedPool(std::move(configured));
    // The fixture's manager has to go before the second one wakes, or the second would be turned
    // down as a duplicate.
    engine::Destroy(managerObject);
    second->SetActive(true);
    ASSERT_EQ(FastPoolManager::Instance(), &fresh);
    FastPool* pool = fresh.FindPool(3);
    ASSERT_NE(pool, nullptr);
    // Registering moves the pools out of the predefined list, so it ends up empty.
    EXPECT_TRUE(fresh.PredefinedPools().empty());
    // The hidden source and the preloaded copy.
    EXPECT_EQ(second->transform().childCount(), 2);
    // A take that names no parent leaves the copy where it was cached, here under the manager.
    engine::SceneObject* copy = pool->FastInstantiate();
    EXPECT_EQ(copy->transform().parent(), &second->transform());
}

TEST_F(FastPoolTest, CachedCopiesDestroyedFromOutsideAreSkippedWithOneWarningEach) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 3, 0);
    std::vector<engine::SceneObject*> cached;
    for (engine::SceneObject* root : ActiveRoots()) {
        if (root->name == "PoolTest/Gem") {
            cached.push_back(root);
        }
    }
    ASSERT_EQ(cached.size(), 3u);
    // The two on top of the stack go; the bottom one is still good.
    engine::Destroy(cached[2]);
    engine::Destroy(cached[1]);
    // The take pops the dead entries for cached[2] and cached[1], warns once for each, and hands
    // out cached[0].
    engine::SceneObject* taken = pool->FastInstantiate();
    EXPECT_EQ(taken, cached[0]);
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning,
                          "The pool with the PoolTest/Gem prefab contains null entry. Don't destroy cached items "
                          "manually!"),
              2);

    // Now the only entry is a dead one. The take warns once, runs out of cached copies and has to
    // make a new one instead of returning null.
    pool->FastDestroy(taken);
    engine::Destroy(taken);
    sink->lines.clear();
    engine::SceneObject* fresh = pool->FastInstantiate();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 1);
}

TEST_F(FastPoolTest, ReturningTheSameCopyTwiceCachesItOnce) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 0, 0);
    engine::SceneObject* copy = pool->FastInstantiate();
    pool->FastDestroy(copy);
    // The second return is recognised, logged and ignored, so the count stays at 1.
    pool->FastDestroy(copy);
    EXPECT_EQ(pool->Cached(), 1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning, "is already in the pool"), 1);
    EXPECT_EQ(pool->FastInstantiate(), copy);
    // Had the copy been cached twice, this take would hand out the same object again and two users
    // would share it.
    EXPECT_NE(pool->FastInstantiate(), copy);
}

// Checks the order of events as well as the receivers. On a take, the parent is enabled before the
// child and the notification comes last, when the copy is already active. On a return, the
// Interface and SendMessage notifications come before the objects are disabled, child first. Both
// of these reach only the root, while a broadcast on a take also reaches the child.
TEST_F(FastPoolTest, NotificationsByType) {
    struct Case {
        PoolItemNotificationType type;
        std::vector<std::string> onTake;
        std::vector<std::string> onReturn;
    };
    const Case cases[] = {
        {PoolItemNotificationType::None, {"PoolTest/Spark:enable", "SparkChild:enable"}, {"SparkChild:disable", "PoolTest/Spark:disable"}},
        {PoolItemNotificationType::Interface,
         {"PoolTest/Spark:enable", "SparkChild:enable", "PoolTest/Spark:item+"},
         {"PoolTest/Spark:item-", "SparkChild:disable", "PoolTest/Spark:disable"}},
        {PoolItemNotificationType::SendMessage,
         {"PoolTest/Spark:enable", "SparkChild:enable", "PoolTest/Spark:OnFastInstantiate"},
         {"PoolTest/Spark:OnFastDestroy", "SparkChild:disable", "PoolTest/Spark:disable"}},
        {PoolItemNotificationType::BroadcastMessage,
         {"PoolTest/Spark:enable", "SparkChild:enable", "PoolTest/Spark:OnFastInstantiate", "SparkChild:OnFastInstantiate"},
         {"SparkChild:disable", "PoolTest/Spark:disable"}},
    };
    // Each case gets its own ID, from 100 to 103, and so its own pool with an empty cache. One
    // shared ID would carry copies over from case to case.
    int id = 100;
    for (const Case& c : cases) {
        FastPool* pool = FastPoolManager::CreatePool(id++, spark, true, 0, 0);
        pool->NotificationType = c.type;
        // One round trip first: the first take of an empty pool is a fresh
        // copy, which gets no notification.
        pool->FastDestroy(pool->FastInstantiate());
        // Drops the events of the round trip, so that the comparison covers a single take of a
        // cached copy.
        journal.clear();
        engine::SceneObject* copy = pool->FastInstantiate();
        EXPECT_EQ(journal, c.onTake) << static_cast<int>(c.type);
        journal.clear();
        pool->FastDestroy(copy);
        EXPECT_EQ(journal, c.onReturn) << static_cast<int>(c.type);
    }
}

TEST_F(FastPoolTest, FreshCopyOfAColdPoolComesFromTheTemplateWithoutNotification) {
    FastPool* pool = FastPoolManager::CreatePool(gem, false, 1, 0);
    pool->NotificationType = PoolItemNotificationType::SendMessage;
    // With false as the second argument the pool keeps no hidden source: nothing appears under the
    // manager and SourceObject is null. The preloaded copy and the fresh one must then come
    // straight from the template.
    EXPECT_EQ(managerObject->transform().childCount(), 0);
    EXPECT_EQ(pool->SourceObject(), nullptr);
    journal.clear();
    // The first take uses up the one preloaded copy and records an enable and a message. The
    // second finds the cache empty, so its copy is new and records an enable only. That gives the
    // three entries expected below.
    pool->FastInstantiate();
    engine::SceneObject* fresh = pool->FastInstantiate();
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"PoolTest/Gem:enable", "PoolTest/Gem:OnFastInstantiate",
                                                 "PoolTest/Gem:enable"}));
}

TEST_F(FastPoolTest, SecondManagerLogsAndLeavesTheFirstInCharge) {
    FastPoolManager::GetPool(gem, true);
    engine::SceneObject* other = engine::SceneObject::Create("OtherPools");
    // Kept switched off until its own pool is added, so that the duplicate manager has something
    // it could wrongly register when it wakes.
    other->SetActive(false);
    FastPoolManager& second = other->AddComponent<FastPoolManager>();
    auto own = std::make_unique<FastPool>(spark);
    own->SetCustomID(9);
    second.AddPredefinedPool(std::move(own));
    other->SetActive(true);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error,
                          "You cannot have more than one instance of FastPoolManager in the scene!"),
              1);
    EXPECT_EQ(FastPoolManager::Instance(), manager);
    // Pool 9 is registered neither with the first manager, which still has only the gem pool, nor
    // with the second. The second also has no children, so no hidden source was made for it.
    EXPECT_EQ(manager->Pools().size(), 1u);
    EXPECT_TRUE(second.Pools().empty());
    EXPECT_EQ(other->transform().childCount(), 0);
}

TEST_F(FastPoolTest, PredefinedPoolsWithoutTemplateOrWithATakenIdAreNotRegistered) {
    // Clears the way for the new manager, which would otherwise be refused as a second instance.
    engine::Destroy(managerObject);
    engine::SceneObject* holder = engine::SceneObject::Create("Authored");
    holder->SetActive(false);
    FastPoolManager& m = holder->AddComponent<FastPoolManager>();
    auto first = std::make_unique<FastPool>(gem);
    first->SetCustomID(1);
    auto clash = std::make_unique<FastPool>(spark);
    clash->SetCustomID(1);
    auto empty = std::make_unique<FastPool>(static_cast<const engine::Template*>(nullptr));
    // Order matters here: the pool added first keeps ID 1, and the later one with the same ID is
    // reported and left out. The final name check confirms that the gem pool won. The pool without
    // a template gets its own error and does not stop the others.
    m.AddPredefinedPool(std::move(first));
    m.AddPredefinedPool(std::move(clash));
    m.AddPredefinedPool(std::move(empty));
    holder->SetActive(true);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error,
                          "FastPoolManager has a several pools with the same ID. Please make sure that all your pools "
                          "have unique IDs"),
              1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error, "Creating pool with null prefab!"), 1);
    ASSERT_EQ(m.Pools().size(), 1u);
    EXPECT_EQ(m.FindPool(1)->Name(), "PoolTest/Gem");
}

TEST_F(FastPoolTest, ClearingAndDestroyingPools) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 3, 0);
    // Uses Ref rather than raw pointers because a Ref tests false once its object is destroyed,
    // which is what the check after clearing needs.
    std::vector<engine::Ref<engine::SceneObject>> cached;
    for (engine::SceneObject* root : ActiveRoots()) {
        if (root->name == "PoolTest/Gem") {
            cached.emplace_back(root);
        }
    }
    ASSERT_EQ(cached.size(), 3u);
    pool->ClearCache();
    EXPECT_EQ(pool->Cached(), 0);
    for (const auto& c : cached) {
        EXPECT_FALSE(c);
    }
    // The ID is read beforehand because the pool must not be used after DestroyPool.
    const int id = pool->ID();
    FastPoolManager::DestroyPool(pool);
    EXPECT_EQ(manager->FindPool(id), nullptr);
}

TEST_F(FastPoolTest, SlowClearingTakesOneCopyPerFrame) {
    FastPool* pool = FastPoolManager::CreatePool(gem, true, 3, 0);
    FastPool* other = FastPoolManager::CreatePool(spark, true, 1, 0);
    manager->StartRoutine(manager->CoDestroyPoolSlowly());
    std::vector<int> counts;
    for (int frame = 0; frame < 5; ++frame) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
        // Packs both counts into one number, which works while each is below 10: 21 means 2 gem
        // copies and 1 spark copy. From 31 at the start, the gem pool is emptied first, giving 21,
        // 11 and 1. The spark copy goes in the fourth frame, and the fifth finds nothing left.
        counts.push_back(pool->Cached() * 10 + other->Cached());
    }
    EXPECT_EQ(counts, (std::vector<int>{21, 11, 1, 0, 0}));
    // Only the caches are emptied; both pools stay registered and can still be used.
    EXPECT_EQ(manager->Pools().size(), 2u);
}

TEST_F(FastPoolTest, ExtensionsTakeAndReturnThroughTheRightPool) {
    // No pool exists yet, so this call creates one with 5 copies and takes one of them, which
    // leaves 4.
    engine::SceneObject* a = FastPoolExtensions::FastInstantiate(gem);
    ASSERT_NE(a, nullptr);
    FastPool* pool = FastPoolManager::GetPool(gem, false);
    EXPECT_EQ(pool->Cached(), 4);
    FastPoolExtensions::FastDestroy(a, gem);
    EXPECT_EQ(pool->Cached(), 5);

    // A pool made by ID starts empty, so this copy is new, and returning it by ID brings the count
    // to 1.
    engine::SceneObject* b = FastPoolExtensions::FastInstantiate(42, spark, engine::Vector3(1.0f, 0.0f, 0.0f),
                                                                 engine::Quaternion::identity());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().localPosition(), engine::Vector3(1.0f, 0.0f, 0.0f));
    FastPoolExtensions::FastDestroy(b, 42);
    EXPECT_EQ(manager->FindPool(42)->Cached(), 1);
    engine::SceneObject* c = FastPoolExtensions::FastInstantiate(42, spark);
    // Returns through the pool itself instead of its ID. The count ends at 1 again because the
    // take reused the cached copy; a new copy would have made it 2.
    FastPoolExtensions::FastDestroy(c, manager->FindPool(42));
    EXPECT_EQ(manager->FindPool(42)->Cached(), 1);
}

TEST_F(FastPoolTest, WithoutAManagerTheRegistryYieldsNothing) {
    engine::Destroy(managerObject);
    EXPECT_EQ(FastPoolManager::Instance(), nullptr);
    // The template is valid, so the null result and the single error come from the missing manager
    // alone.
    EXPECT_EQ(FastPoolManager::GetPool(gem, true), nullptr);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error, "FastPoolManager is not present in the scene"), 1);
}

} // namespace
