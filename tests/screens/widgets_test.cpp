/*
 * Tests three small animated or reactive widgets. The flying text is spawned from a pool, started
 * by SetInfo under a given parent, and hands itself back when its run ends, so its fixture sets up
 * the templates and the pool first. The button colours and the sun shine need no pool: their
 * components are added to bare rects and driven by direct calls or by switching the object on and
 * off.
 */
#include "screens_fixture.hpp"

#include "content/ui_screens.hpp"
#include "screens/button_color_controller.hpp"
#include "screens/fly_ui_text.hpp"
#include "screens/sun_shine_animation.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"

#include "core/pool/fast_pool_manager.hpp"

#include "engine/resources.hpp"
#include "engine/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FlyUITextTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Registration comes before LoadTemplate, which looks the flying text up by its template
        // name.
        UiScreens::RegisterTemplates();
        engine::SceneObject::Create("FastPoolManager")->AddComponent<Zelmar::Core::Runtime::Pool::FastPoolManager>();
        auto pool = std::make_shared<ObjectPool>();
        pool->flyTxtUI = engine::Resources::LoadTemplate(UiScreens::FLY_TEXT_TEMPLATE);
        GameManager::Instance().objectPool = pool;
        parent = &static_cast<engine::RectTransform&>(MakeRect("Shop")->transform());
        // A second child makes the sibling check meaningful: the text must be placed after it,
        // where an only child would be last in any case.
        MakeRect("Other", &parent->transform());
    }
    engine::RectTransform* parent = nullptr;
};

TEST_F(FlyUITextTest, RisesFadesAndGoesBackToThePool) {
    FlyUIText* fly = ObjectPool::Current().SpawnFlyUiText();
    ASSERT_NE(fly, nullptr);
    fly->SetInfo("+25", parent, {10.0f, 20.0f});
    engine::RectTransform& rect = *fly->rectTrans;
    EXPECT_EQ(fly->flyTxt->text(), "+25");
    EXPECT_EQ(rect.parent(), parent);
    EXPECT_EQ(rect.GetSiblingIndex(), parent->childCount() - 1);
    EXPECT_EQ(rect.localScale(), engine::Vector3::one());
    EXPECT_EQ(rect.anchoredPosition(), engine::Vector2(10.0f, 20.0f));

    Frames(1);
    // One frame in, the fade has barely begun; 0.3 s later it must be complete.
    EXPECT_LT(fly->canvasGroup->alpha(), 0.2f);
    RealSeconds(0.3f);
    EXPECT_NEAR(fly->canvasGroup->alpha(), 1.0f, 1e-3f);
    RealSeconds(1.2f); // the rise (1.5 s) is over
    // The rise covers 200 units: from the starting y of 20 to 220, with x untouched.
    EXPECT_NEAR(rect.anchoredPosition().y, 220.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 10.0f);
    // The text rests at the top until 1.8 s, so at about 1.5 s it must not have gone back yet.
    EXPECT_TRUE(fly->gameObject().activeSelf());
    RealSeconds(0.35f); // 1.8 s and a little
    EXPECT_FALSE(fly->gameObject().activeSelf());
    EXPECT_EQ(rect.parent(), nullptr);
}

TEST_F(FlyUITextTest, RunsOnGameTime) {
    FlyUIText* fly = ObjectPool::Current().SpawnFlyUiText();
    ASSERT_NE(fly, nullptr);
    fly->SetInfo("x2", parent, {0.0f, 0.0f});
    engine::Time::timeScale = 0.5f;
    // At half speed this is short of the 1.5 s rise, so y is still below 200. The next two seconds
    // bring game time to 2 s, past the 1.8 s at which the text leaves.
    RealSeconds(2.0f); // 1 s of game time
    EXPECT_TRUE(fly->gameObject().activeSelf());
    EXPECT_LT(fly->rectTrans->anchoredPosition().y, 200.0f);
    RealSeconds(2.0f);
    EXPECT_FALSE(fly->gameObject().activeSelf());
}

TEST_F(ScreensTest, ButtonColourFollowsThePress) {
    engine::SceneObject* button = MakeRect("Button");
    auto& controller = button->AddComponent<ButtonColorController>();
    controller.btnCpn1 = &MakeRect("Face", &button->transform())->AddComponent<engine::Image>();
    controller.btnCpn2 = &MakeRect("Label", &button->transform())->AddComponent<engine::Image>();
    controller.blue = {0.1f, 0.3f, 0.9f, 1.0f};
    // The handlers are called directly with default event data, so no pointer, canvas or frame is
    // involved.
    engine::PointerEventData data;
    controller.OnPointerDown(data);
    EXPECT_EQ(controller.btnCpn1->color(), controller.blue);
    EXPECT_EQ(controller.btnCpn2->color(), controller.blue);
    controller.OnPointerUp(data);
    EXPECT_EQ(controller.btnCpn1->color(), engine::Color::white());
    EXPECT_EQ(controller.btnCpn2->color(), engine::Color::white());
}

TEST_F(ScreensTest, SunShineTurnsAndPulsesWhileActive) {
    engine::SceneObject* glow = MakeRect("Glow");
    // The object is inactive while the component is added, so both durations are in place before
    // activation starts the animation.
    glow->SetActive(false);
    auto& sun = glow->AddComponent<SunShineAnimation>();
    sun.durationRotate = 1.0f;
    sun.durationScale = 0.5f;
    glow->SetActive(true);
    RealSeconds(2.5f); // two and a half quarter turns, five pulses
    const float z = glow->transform().localEulerAngles().z;
    // A quarter turn takes 1 s here, so 2.5 s gives 2.5 times 90, or 225 degrees.
    EXPECT_NEAR(z, 225.0f, 1.0f);
    const float s = glow->transform().localScale().x;
    EXPECT_GT(s, 1.0f);
    EXPECT_LE(s, 1.3f + 1e-4f);

    glow->SetActive(false);
    EXPECT_FALSE(engine::Tweens::IsTweeningTarget(&glow->transform()));
    EXPECT_EQ(glow->transform().localScale(), engine::Vector3::one());
    // Had the turn gone on from the old angle, the reading after half a second would be 270
    // instead of 45.
    glow->SetActive(true);
    RealSeconds(0.5f);
    // A fresh start: half a quarter turn, not added to the old one.
    EXPECT_NEAR(glow->transform().localEulerAngles().z, 45.0f, 1.0f);
}

} // namespace
