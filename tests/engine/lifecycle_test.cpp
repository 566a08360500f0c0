/*
 * Checks when behaviours wake, start, update and die as objects are built, toggled, destroyed and
 * carried between scenes. Probes append lines such as "a.Awake" to the shared journal j; a test
 * performs an action or runs frames, then compares the journal with an exact list, so a wrong
 * order, a missing hook and an extra hook all fail. Clearing j between steps keeps earlier hooks
 * out of the next comparison. Update and LateUpdate lines appear only for probes with logUpdates
 * set, while the updates and fixedUpdates counters run regardless.
 */
#include "engine_fixture.hpp"

#include "engine/application.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <functional>

using engine::Ref;
using engine::SceneObject;
using J = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadWakesEverythingInExecutionOrderThenStartsBeforeFirstUpdate) {
    engine::SceneManager::Register(5, "Probe", [this](engine::Scene&) {
        auto* a = SceneObject::Create("a");
        a->AddComponent<Probe>(&j, "a", 0);
        auto* child = SceneObject::Create("child", &a->transform());
        child->AddComponent<Probe>(&j, "child", 0);
        auto* m = SceneObject::Create("manager");
        m->AddComponent<Probe>(&j, "manager", -5000);
        // Nothing wakes while the scene is still being built.
        EXPECT_TRUE(j.empty());
    });
    engine::Scene* scene = engine::SceneManager::LoadScene("Probe");
    ASSERT_NE(scene, nullptr);
    // The roots are "a" and "manager"; "child" hangs under "a" and is not counted.
    EXPECT_EQ(scene->rootCount(), 2);
    // Execution order sorts the waking, so the manager at -5000 goes first although it was added
    // last. The two probes at order 0 follow with the parent first. Each probe gets its OnEnable
    // straight after its own Awake, before the next one wakes.
    EXPECT_EQ(j, (J{"manager.Awake", "manager.OnEnable", "a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (J{"manager.Start", "a.Start", "child.Start"}));
}

TEST_F(LifecycleTest, InstantiateWakesInsideTheCallAndInactiveCopiesStayAsleep) {
    engine::Template t{"Thing", [this](SceneObject& root) {
                           root.AddComponent<Probe>(&j, "root");
                           auto* off = SceneObject::Create("off", &root.transform());
                           // Switched off before the probe is added, so the probe has no active
                           // moment and its Awake is held back.
                           off->SetActive(false);
                           off->AddComponent<Probe>(&j, "off");
                       }};
    SceneObject* copy = engine::Instantiate(t, {1, 2, 0}, engine::Quaternion::identity());
    EXPECT_EQ(j, (J{"root.Awake", "root.OnEnable"}));
    EXPECT_EQ(copy->transform().position(), engine::Vector3(1, 2, 0));
    // The copy points at t itself, not at a duplicate of it.
    EXPECT_EQ(copy->sourceTemplate(), &t);

    j.clear();
    // The first activation delivers the Awake that was held back, followed by OnEnable.
    copy->transform().Find("off")->gameObject().SetActive(true);
    EXPECT_EQ(j, (J{"off.Awake", "off.OnEnable"}));

    // A copy of an inactive template-built object starts inactive, built afresh.
    j.clear();
    copy->SetActive(false);
    copy->name = "Renamed";
    // The active flag and the new name come from the copy itself. That its "off" child had been
    // switched on is not carried over, as the last expectation shows.
    SceneObject* second = engine::Instantiate(*copy);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->name, "Renamed");
    EXPECT_EQ(j, (J{"off.OnDisable", "root.OnDisable"})); // children first
    j.clear();
    second->SetActive(true);
    EXPECT_EQ(j, (J{"root.Awake", "root.OnEnable"})); // "off" is inactive in the template
}

TEST_F(LifecycleTest, EnableAndDisableFireOnlyOnRealChanges) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", &parent->transform());
    auto& probe = child->AddComponent<Probe>(&j, "c");
    EXPECT_EQ(j, (J{"c.Awake", "c.OnEnable"}));
    j.clear();

    child->SetActive(true); // already active
    probe.SetEnabled(true); // already enabled
    EXPECT_TRUE(j.empty());

    // The child's own flag stays on; it goes inactive only through its parent, and that is enough
    // to fire OnDisable.
    parent->SetActive(false);
    EXPECT_EQ(j, (J{"c.OnDisable"}));
    child->SetActive(false); // hidden under an inactive parent: no change
    // The child's own flag is off by now, so bringing the parent back does not enable it and the
    // journal does not grow.
    parent->SetActive(true);
    EXPECT_EQ(j, (J{"c.OnDisable"}));
    child->SetActive(true);
    EXPECT_EQ(j, (J{"c.OnDisable", "c.OnEnable"}));

    j.clear();
    probe.SetEnabled(false);
    // Finds the probe already disabled, so it adds no second line.
    probe.SetEnabled(false);
    EXPECT_EQ(j, (J{"c.OnDisable"}));
    Frames(2);
    EXPECT_EQ(probe.updates, 0); // disabled behaviours get no Start or Update
    // No frame had run before the probe was disabled, so its Start is still owed. It comes in the
    // next frame, ahead of the single Update, while Awake is not repeated.
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(j, (J{"c.OnDisable", "c.OnEnable", "c.Start"}));
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourStillWakesButDoesNotEnable) {
    // SetEnabled(false) runs inside the builder, before the copy wakes. If the probe woke within
    // AddComponent, the journal would hold OnEnable and OnDisable as well.
    engine::Template t{"T", [this](SceneObject& root) { root.AddComponent<Probe>(&j, "p").SetEnabled(false); }};
    engine::Instantiate(t);
    EXPECT_EQ(j, (J{"p.Awake"}));
}

TEST_F(LifecycleTest, DestroyRunsHooksAtOnceChildrenFirstAndFreesAtEndOfFrame) {
    auto* parent = SceneObject::Create("p");
    parent->AddComponent<Probe>(&j, "p");
    auto* child = SceneObject::Create("c", &parent->transform());
    child->AddComponent<Probe>(&j, "c");
    // Both references are taken before the destruction, to show that they turn false at once even
    // though the object has not left the hierarchy.
    Ref<SceneObject> pref(parent);
    Ref<Probe> cref(child->GetComponent<Probe>());
    j.clear();

    engine::Destroy(parent);
    // The subtree is walked twice: all OnDisable calls come first, then all OnDestroy calls, with
    // the child before its parent in each round.
    EXPECT_EQ(j, (J{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    // Still in the hierarchy until the frame ends, like the engines we mirror.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootCount(), 1);
    engine::Destroy(parent); // twice is harmless
    EXPECT_EQ(j.size(), 4u);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingChildrenInALoopByIndexReachesEveryChild) {
    auto* parent = SceneObject::Create("p");
    for (int i = 0; i < 4; ++i) {
        SceneObject::Create("c" + std::to_string(i), &parent->transform());
    }
    // This loop relies on childCount staying at 4 until the frame ends. If Destroy took a child
    // out at once, the rest would shift down: index 0 would hit c0, index 1 would hit c2, and the
    // loop would stop with c1 and c3 untouched.
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        engine::Destroy(&parent->transform().GetChild(i)->gameObject());
    }
    Frames(1);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(LifecycleTest, UpdatesFollowExecutionOrderAndLateUpdateComesAfter) {
    auto* o = SceneObject::Create("o");
    auto& late = o->AddComponent<Probe>(&j, "late", 10);
    auto& early = o->AddComponent<Probe>(&j, "early", -10);
    late.logUpdates = early.logUpdates = true;
    // A first frame gets the Start lines out of the way, so the compared frame holds nothing but
    // updates.
    Frames(1);
    j.clear();
    Frames(1);
    // The late probe was added first but has order 10, so it follows the early one at -10. Both
    // Updates finish before the first LateUpdate.
    EXPECT_EQ(j, (J{"early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

namespace {

// Runs the test's code in its hooks.
class Scripted final : public engine::Behaviour {
public:
    // Empty until a test sets it. The hooks test for that first, because calling an empty
    // std::function throws.
    std::function<void()> onStart;
    std::function<void()> onUpdate;

protected:
    void Start() override {
        if (onStart) {
            onStart();
        }
    }
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
};

// The ids of the journal's Update lines, in order.
J Updates(const J& journal) {
    J ids;
    const std::string hook = ".Update";
    for (const auto& line : journal) {
        // The size test keeps the subtraction from wrapping around on a short line. With the dot
        // in the ending, "a5.LateUpdate" is left out, since its last seven characters are
        // "eUpdate".
        if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0) {
            ids.push_back(line.substr(0, line.size() - hook.size()));
        }
    }
    return ids;
}

} // namespace

TEST_F(LifecycleTest, UpdateOrderHoldsAsBehavioursJoinLeaveAndReturnOverFrames) {
    auto* o = SceneObject::Create("o");
    // The ids used below carry the order in their name, "b-3" for -3, so the expected lists can be
    // checked by eye.
    auto add = [&](const char* id, int order) {
        auto& p = o->AddComponent<Probe>(&j, id, order);
        p.logUpdates = true;
        return &p;
    };
    Probe* a5 = add("a5", 5);
    Probe* b3 = add("b-3", -3);
    add("c0", 0);
    add("d5", 5);
    Probe* e3 = add("e-3", -3);
    Frames(1);
    j.clear();
    Frames(1);
    // Sorted by order first and by time of joining second: b-3 was added before e-3, and a5 before
    // d5.
    EXPECT_EQ(Updates(j), (J{"b-3", "e-3", "c0", "a5", "d5"}));

    // Newcomers go after those of their order already there; one that comes
    // back counts as a newcomer.
    b3->SetEnabled(false);
    add("f0", 0);
    add("g-10", -10);
    add("h5", 5);
    b3->SetEnabled(true);
    Frames(1);
    j.clear();
    Frames(1);
    // The return of b-3 has put it behind e-3, which stayed. The others kept their places, with f0
    // and h5 at the end of their groups and g-10 in front.
    EXPECT_EQ(Updates(j), (J{"g-10", "e-3", "b-3", "c0", "f0", "a5", "d5", "h5"}));

    a5->SetEnabled(false);
    e3->SetEnabled(false);
    add("i-3", -3);
    add("j99", 99);
    Frames(1);
    j.clear();
    Frames(1);
    // The places of a5 and e-3 close without disturbing the rest; i-3 lines up behind b-3, and j99
    // comes last.
    EXPECT_EQ(Updates(j), (J{"g-10", "b-3", "i-3", "c0", "f0", "d5", "h5", "j99"}));
}

TEST_F(LifecycleTest, ChangesMadeDuringAPassTakeEffectFromTheNextPass) {
    auto* o = SceneObject::Create("o");
    auto& driver = o->AddComponent<Scripted>();
    auto& leaving = o->AddComponent<Probe>(&j, "leaving", 1);
    auto& back = o->AddComponent<Probe>(&j, "back", 2);
    leaving.logUpdates = back.logUpdates = true;
    // Gives both probes their Start now, so that the later return of "back" is not held up by one.
    Frames(1);
    back.SetEnabled(false);
    Frames(1);
    // Lets the script act in one frame only; without it the next frame would add another probe.
    bool act = true;
    driver.onUpdate = [&] {
        if (!act) {
            return;
        }
        act = false;
        leaving.SetEnabled(false);
        back.SetEnabled(true);
        o->AddComponent<Probe>(&j, "new", -1).logUpdates = true;
    };
    j.clear();
    Frames(1);
    // The one that left is skipped at once; the one that came back (started
    // before) waits for the next pass; the new one waits for its Start.
    EXPECT_EQ(j, (J{"leaving.OnDisable", "back.OnEnable", "new.Awake", "new.OnEnable", "back.LateUpdate"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (J{"new.Start", "new.Update", "back.Update", "new.LateUpdate", "back.LateUpdate"}));
    // Both updates come from the two frames before the driver acted; the frame that disabled the
    // probe adds none.
    EXPECT_EQ(leaving.updates, 2);
}

TEST_F(LifecycleTest, ABehaviourMadeInAStartStartsOnTheNextFrame) {
    auto* o = SceneObject::Create("o");
    auto& maker = o->AddComponent<Scripted>();
    Probe* made = nullptr;
    // The object is made while the frame is running a Start. Its Awake and OnEnable come at once,
    // but its own Start has to wait.
    maker.onStart = [&] { made = &SceneObject::Create("made")->AddComponent<Probe>(&j, "made"); };
    Frames(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(j, (J{"made.Awake", "made.OnEnable"}));
    EXPECT_EQ(made->updates, 0);
    j.clear();
    // Two frames give one Start and two updates, so the first update falls in the same frame as
    // the Start.
    Frames(2);
    EXPECT_EQ(j, (J{"made.Start"}));
    EXPECT_EQ(made->updates, 2);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto& p = SceneObject::Create("o")->AddComponent<Probe>(&j, "p");
    Frames(1);
    // Only the difference is compared later, so it does not matter how many steps the first frame
    // ran.
    int before = p.fixedUpdates;
    // A frame lasts 1/60 s and a fixed step 1/50 s, so at least ten of these frames run no fixed
    // step.
    Frames(60); // one second of game time = 50 fixed steps
    EXPECT_EQ(p.fixedUpdates - before, 50);
    engine::Time::timeScale = 0.0f;
    before = p.fixedUpdates;
    Frames(60);
    EXPECT_EQ(p.fixedUpdates, before);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveBehaviours) {
    auto* o = SceneObject::Create("o");
    o->AddComponent<Probe>(&j, "on");
    auto* off = SceneObject::Create("off");
    off->AddComponent<Probe>(&j, "off");
    // Switched off before the journal is cleared, so its OnDisable line stays out of the
    // comparison.
    off->SetActive(false);
    j.clear();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyQuit();
    engine::Application::NotifyQuit(); // sent once per run
    o->SendMessage("Hello");
    EXPECT_EQ(j, (J{"on.Pause(true)", "on.Quit", "on.Message:Hello"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASingleSceneLoad) {
    engine::SceneManager::Register(0, "A", [this](engine::Scene&) {
        SceneObject::Create("keep")->AddComponent<Probe>(&j, "keep");
        SceneObject::Create("drop")->AddComponent<Probe>(&j, "drop");
    });
    engine::SceneManager::Register(1, "B", [](engine::Scene&) { SceneObject::Create("b"); });
    engine::Scene* a = engine::SceneManager::LoadScene(0);
    std::vector<SceneObject*> roots;
    a->GetRootGameObjects(roots);
    engine::DontDestroyOnLoad(roots[0]);
    // A Ref turns false once its object is destroyed, while the raw pointers in roots would look
    // unchanged after the load.
    Ref<SceneObject> keep(roots[0]);
    Ref<SceneObject> drop(roots[1]);
    engine::SceneManager::LoadScene(1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "B");
    // The object survives by belonging to the kept scene, which a single load leaves alone.
    EXPECT_EQ(keep->scene(), engine::SceneManager::KeptScene());
}

TEST_F(LifecycleTest, AsyncAdditiveLoadReportsProgressThenWakesAndUnloadRemoves) {
    engine::SceneManager::Register(0, "Splash", [](engine::Scene&) { SceneObject::Create("splash"); });
    engine::SceneManager::Register(1, "Game", [this](engine::Scene&) {
        SceneObject::Create("g")->AddComponent<Probe>(&j, "g");
    });
    engine::SceneManager::LoadScene(0);
    engine::SceneManager::SetAsyncLoadFrames(3);
    auto op = engine::SceneManager::LoadSceneAsync(1, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    std::vector<float> progress;
    // Each round runs one frame, so the three frames set above give three progress values, the
    // last of them 1.
    while (!op->isDone()) {
        Frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(j, (J{"g.Awake", "g.OnEnable"}));
    // An additive load leaves the first scene in place, so both count.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);

    auto un = engine::SceneManager::UnloadSceneAsync("Splash");
    ASSERT_TRUE(un);
    Frames(1);
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Game");
    // An unknown name gives null instead of an operation, so a caller has to test the result
    // before using it.
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync("Missing"), nullptr);
}

TEST_F(LifecycleTest, ResourcesHandOutTemplatesAndTypedAssets) {
    engine::Resources::RegisterTemplate({"AdManger", [](SceneObject&) {}});
    EXPECT_NE(engine::Resources::LoadTemplate("AdManger"), nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Nope"), nullptr);
    engine::Resources::RegisterAsset<int>("answer", std::make_shared<int>(42));
    ASSERT_TRUE(engine::Resources::Load<int>("answer"));
    EXPECT_EQ(*engine::Resources::Load<int>("answer"), 42);
    // A lookup has to match in type as well as name: asking for the int as a float gives null, not
    // a converted 42.
    EXPECT_EQ(engine::Resources::Load<float>("answer"), nullptr);
}
