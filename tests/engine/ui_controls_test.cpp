/*
 * Checks the UI controls by building small canvases, calling the controls' setters or tapping the
 * screen, and reading back values, rectangles, log counts and draw items. Setters are expected to
 * take effect at once, so the tests read results without stepping a frame themselves. Positions
 * are in screen units with the centre at (540, 960), which is where an object lands when no offset
 * is given. The sprite test also relies on the engine's reset to empty the shared sprite table.
 */
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include "engine/ui_test_support.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::CanvasDrawOrder;
using engine::CanvasGroup;
using engine::Image;
using engine::LogLevel;
using engine::SceneObject;
using engine::Slider;
using engine::Sprites;
using engine::Text;
using engine::UIDrawItem;
using engine::Vector2;

namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, SliderClampsRoundsAndReportsChanges) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* bar = MakeRect("Bar", canvas, {400.0f, 40.0f});
    SceneObject* fill = MakeImage("Fill", bar, {0.0f, 0.0f});
    auto& slider = bar->AddComponent<Slider>();
    slider.SetFillRect(&RectOf(*fill));
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });

    // The value is still 0 and stays within the new limit, so raising the maximum adds no entry to
    // the recorded changes.
    slider.SetMaxValue(60.0f);
    slider.SetValue(60.0f);
    EXPECT_EQ(slider.normalizedValue(), 1.0f);
    slider.SetValue(-1.0f); // a countdown past zero
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(RectOf(*fill).ScreenRect().width, 0.0f);
    slider.SetValue(15.0f);
    // The fill takes the value's share of the bar: 15 / 60 of 400 is 100.
    EXPECT_EQ(RectOf(*fill).ScreenRect().width, 100.0f);
    slider.SetValue(15.0f); // unchanged: no report
    slider.SetWholeNumbers(true);
    slider.SetValue(7.6f);
    EXPECT_EQ(slider.value(), 8.0f);
    slider.SetMaxValue(5.0f); // the value follows the limit
    EXPECT_EQ(slider.value(), 5.0f);
    // Changes the value silently, which is why 2 is missing from the expected list below.
    slider.SetValueWithoutNotify(2.0f);
    // NaN fails every ordered comparison, so an ordinary clamp would let it through and it would
    // spread into the fill's size. The slider has to turn it into the minimum, and it reports that
    // as a change from 2 to 0.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{60.0f, 0.0f, 15.0f, 8.0f, 5.0f, 0.0f}));
}

// A filled image shows the value through its fill amount, so its rectangle keeps the bar's full
// width of 400. Shrinking the rectangle as well would apply the value twice. The image limits the
// amount to 0..1 by itself, whoever sets it.
TEST_F(ControlsTest, FilledFillImageShowsTheValueAsItsFillAmount) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* bar = MakeRect("Bar", canvas, {400.0f, 40.0f});
    SceneObject* fill = MakeImage("Fill", bar, {0.0f, 0.0f});
    auto* image = fill->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    auto& slider = bar->AddComponent<Slider>();
    slider.SetFillRect(&RectOf(*fill));
    slider.SetValue(0.25f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(RectOf(*fill).ScreenRect().width, 400.0f);
    image->SetFillAmount(3.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-1.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

// The bar is an image here so that there is a graphic for the tap to hit. It is 400 wide and
// centred, so it runs from 340 to 740.
TEST_F(ControlsTest, DraggingAnInteractableSliderSetsItsValue) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* bar = MakeImage("Bar", canvas, {400.0f, 40.0f});
    auto& slider = bar->AddComponent<Slider>();
    slider.SetMaxValue(10.0f);
    // 300 / 400 of the range 0..10 gives 7.5.
    Tap({340.0f + 300.0f, 960.0f}); // three quarters along
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    slider.SetInteractable(false);
    // The left edge would set 0 on a slider that still took input, so an unchanged 7.5 shows that
    // the tap was refused.
    Tap({340.0f, 960.0f});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
}

TEST_F(ControlsTest, SpritesReadFromDataGiveNativeSizes) {
    const char* json = R"({
        "heart_full": {"w": 96, "h": 88},
        "hand_1": {"w": 120, "h": 160, "pivot": [40, 150], "file": "art/hands/1.svg"},
        "no_size": {"h": 10},
        "bad_pivot": {"w": 1, "h": 1, "pivot": 3},
        "zero": {"w": 0, "h": 4}
    })";
    // Bad entries are skipped one by one with a warning each: a missing width, a pivot that is not
    // a pair, and a zero width. The two good ones still load.
    EXPECT_EQ(Sprites::LoadFromJson(json, "sprites.json"), 2u);
    EXPECT_EQ(log->Count(LogLevel::Warning, "sprites.json"), 3);
    const engine::Sprite* heart = Sprites::Find("heart_full");
    ASSERT_NE(heart, nullptr);
    // Without a pivot in the data the centre is used, 96 / 2 and 88 / 2, and without a file the
    // path is built from the sprite's name.
    EXPECT_EQ(heart->pivot, Vector2(48.0f, 44.0f));
    EXPECT_EQ(heart->file, "art/heart_full.svg");
    EXPECT_EQ(Sprites::Find("hand_1")->pivot, Vector2(40.0f, 150.0f));
    // The root must be an object. A refused file leaves the earlier sprites in place, as the use
    // of "hand_1" below depends on.
    EXPECT_EQ(Sprites::LoadFromJson("[]", "list.json"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error, "list.json"), 1);

    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* icon = MakeImage("Icon", canvas, {10.0f, 10.0f});
    // With the anchors apart, the size would depend on the parent. Setting the native size has to
    // bring the upper anchor back to the lower one for 120 by 160 to hold.
    RectOf(*icon).SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    auto* image = icon->GetComponent<Image>();
    image->SetSprite("hand_1");
    image->SetNativeSize();
    EXPECT_EQ(RectOf(*icon).rect().size(), Vector2(120.0f, 160.0f));
    EXPECT_EQ(RectOf(*icon).anchorMax(), Vector2(0.2f, 0.2f));
    image->SetSprite("missing");
    image->SetNativeSize();
    EXPECT_EQ(log->Count(LogLevel::Warning, "unknown sprite 'missing'"), 1);
    EXPECT_EQ(RectOf(*icon).rect().size(), Vector2(120.0f, 160.0f));

    // The reset empties the sprite table and the scene, so the pointers taken above must not be
    // used after it.
    engine::Engine::Instance().Reset();
    EXPECT_EQ(Sprites::Find("heart_full"), nullptr);
}

TEST_F(ControlsTest, DrawOrderCarriesGroupAlphaAndMasks) {
    SceneObject* low = MakeCanvas("Low", 0);
    SceneObject* high = MakeCanvas("High", 1);
    SceneObject* panel = MakeImage("Panel", high, {200.0f, 200.0f});
    panel->AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel->AddComponent<engine::RectMask2D>();
    SceneObject* child = MakeImage("Child", panel, {400.0f, 50.0f});
    child->AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage("Back", low, {10.0f, 10.0f});
    SceneObject* hidden = MakeImage("Hidden", low, {10.0f, 10.0f});
    hidden->GetComponent<Image>()->SetEnabled(false);
    std::vector<UIDrawItem> items;
    // Items come out back to front: "Back" is first because its canvas has the lower order,
    // although it was created after the panel and its child. The disabled image yields no item.
    CanvasDrawOrder::Collect(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->gameObject().name, "Back");
    EXPECT_EQ(items[1].graphic->gameObject().name, "Panel");
    EXPECT_FALSE(items[1].clipped) << "a mask clips what is under it";
    EXPECT_EQ(items[1].alpha, 0.5f);
    // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(items[2].alpha, 0.25f);
    EXPECT_TRUE(items[2].clipped);
    // The clip is the panel's own rectangle, 200 by 200 around (540, 960). The child is 400 wide
    // and so sticks out of it on both sides.
    EXPECT_EQ(items[2].clip, engine::Rect(440.0f, 860.0f, 200.0f, 200.0f));
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*child), 0.25f);
}

TEST_F(ControlsTest, TextKeepsItsSettingsAndEstimatesItsSize) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* label = MakeRect("Score", canvas, {200.0f, 50.0f});
    auto& text = label->AddComponent<Text>();
    text.SetText("7/20");
    text.SetFontSize(40);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(text.bold());
    // Four characters at size 40 come to 20 each, half the font size, and the line height is 1.2
    // times the size: 80 by 48.
    EXPECT_EQ(text.PreferredSize(), Vector2(80.0f, 48.0f));
    // Sizes below 1 are raised to 1, so a text never ends up with a zero font size.
    text.SetFontSize(0);
    EXPECT_EQ(text.fontSize(), 1);
}

TEST_F(ControlsTest, UiParticleEffectDrivesItsParticleSystem) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* fx = MakeRect("Fireworks", canvas, {10.0f, 10.0f});
    auto& effect = fx->AddComponent<engine::UIParticleEffect>();
    // The particle system must exist as soon as the component is added, before any frame has run,
    // and it must not start by itself.
    ASSERT_NE(effect.particleSystem(), nullptr);
    EXPECT_FALSE(effect.isPlaying());
    effect.Play();
    EXPECT_TRUE(effect.isPlaying());
    effect.Stop();
    EXPECT_FALSE(effect.isPlaying());
}

} // namespace
