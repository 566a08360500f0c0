/*
 * Checks how animation presets get from JSON into the resource store and back out through the In
 * and Out lookups. LoadFolder reads the shipped files and LoadText a single string; both make
 * presets available to UIAnimatorUtil by category and name. Problems on the way go to the captured
 * log, so the tests check log counts next to return values. The last test skips the store and
 * passes a preset straight from the JSON writer to the reader.
 */
#include "ui/anim_data.hpp"
#include "ui/anim_json.hpp"

#include "engine/json_reader.hpp"
#include "ui/anim_preset_loader.hpp"
#include "ui/ui_animator_util.hpp"

#include "engine/engine_fixture.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using Zelmar::UI::Anim;
using Zelmar::UI::AnimationType;
using Zelmar::UI::AnimData;
using Zelmar::UI::AnimJson;
using Zelmar::UI::AnimPresetLoader;
using Zelmar::UI::MoveDirection;
using Zelmar::UI::UIAnimatorUtil;

// Adds nothing to EngineTest, which supplies the log the tests read; it only gives the suite its
// own name.
class AnimPresetTest : public EngineTest {};

TEST_F(AnimPresetTest, ShippedPresetsLoadWithoutProblems) {
    const int loaded = AnimPresetLoader::LoadFolder();
    // A lower bound, so adding a preset does not break the test, while losing enough of them to
    // fall below 14 does.
    EXPECT_GE(loaded, 14);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

    // The element defaults name this preset, so it must exist both ways.
    EXPECT_NE(UIAnimatorUtil::GetInAnim(UIAnimatorUtil::UNCATEGORIZED_CATEGORY_NAME, UIAnimatorUtil::DEFAULT_PRESET_NAME),
              nullptr);
    EXPECT_NE(UIAnimatorUtil::GetOutAnim(UIAnimatorUtil::UNCATEGORIZED_CATEGORY_NAME, UIAnimatorUtil::DEFAULT_PRESET_NAME),
              nullptr);

    struct Slide {
        const char* inName;
        const char* outName;
        MoveDirection edge;
    };
    // An In slide and its Out partner name the same edge: FromLeft enters from the left and ToLeft
    // leaves to the left, so both carry MoveDirection::Left.
    for (const Slide s : {Slide{"FromLeft", "ToLeft", MoveDirection::Left}, Slide{"FromRight", "ToRight", MoveDirection::Right},
                          Slide{"FromTop", "ToTop", MoveDirection::Top}, Slide{"FromBottom", "ToBottom", MoveDirection::Bottom}}) {
        auto in = UIAnimatorUtil::GetInAnim("Slide", s.inName);
        auto out = UIAnimatorUtil::GetOutAnim("Slide", s.outName);
        // ASSERT stops the test here, because the checks below dereference both pointers.
        ASSERT_NE(in, nullptr) << s.inName;
        ASSERT_NE(out, nullptr) << s.outName;
        EXPECT_EQ(in->animationType, AnimationType::In);
        EXPECT_EQ(out->animationType, AnimationType::Out);
        EXPECT_TRUE(in->move.enabled);
        EXPECT_EQ(in->move.moveDirection, s.edge);
        EXPECT_EQ(out->move.moveDirection, s.edge);
    }
    auto pop = UIAnimatorUtil::GetInAnim("Scale", "PopIn");
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->scale.enabled);
    EXPECT_EQ(pop->scale.animationType, AnimationType::In);
}

TEST_F(AnimPresetTest, InAndOutPresetsLiveUnderTheirOwnPaths) {
    AnimPresetLoader::LoadFolder();
    // The store path is built from the direction, the category and the preset name, so presets of
    // the same category and name can exist once for In and once for Out.
    EXPECT_NE(engine::Resources::Load<AnimData>("DUI/Animations/In/Fade/FadeIn"), nullptr);
    EXPECT_NE(engine::Resources::Load<AnimData>("DUI/Animations/Out/Fade/FadeOut"), nullptr);
    // An In preset is not found by the Out lookup.
    EXPECT_EQ(UIAnimatorUtil::GetOutAnim("Fade", "FadeIn"), nullptr);
}

TEST_F(AnimPresetTest, MissingPresetYieldsNothing) {
    // Nothing is loaded in this test; an unknown or empty name has to come back as null rather
    // than as a default preset.
    EXPECT_EQ(UIAnimatorUtil::GetInAnim("Nope", "Nothing"), nullptr);
    EXPECT_EQ(UIAnimatorUtil::GetOutAnim("", ""), nullptr);
}

TEST_F(AnimPresetTest, StoredRecordOutlivesAStoreClear) {
    AnimPresetLoader::LoadFolder();
    auto fade = UIAnimatorUtil::GetInAnim("Fade", "FadeIn");
    ASSERT_NE(fade, nullptr);
    // Clearing drops the store's own hold on the record. The pointer taken before must keep it
    // alive and readable, while a new lookup for the same name finds nothing.
    engine::Resources::Clear();
    EXPECT_TRUE(fade->fade.enabled);
    EXPECT_EQ(UIAnimatorUtil::GetInAnim("Fade", "FadeIn"), nullptr);
}

TEST_F(AnimPresetTest, BadFieldsAreReportedAndKeepTheirDefaults) {
    const char* text = R"({"presetCategory": "Test", "presetName": "Odd",
        "data": {"animationType": "In",
                 "move": {"enabled": true, "moveDirection": "Sideways", "duration": "long", "startDelay": 0.2},
                 "fade": {"enabled": "yes", "ease": 28}}})";
    ASSERT_TRUE(AnimPresetLoader::LoadText(text, "odd.json"));
    auto anim = UIAnimatorUtil::GetInAnim("Test", "Odd");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->move.enabled);
    EXPECT_EQ(anim->move.moveDirection, MoveDirection::Left);
    EXPECT_FLOAT_EQ(anim->move.duration, 0.3f);
    EXPECT_FLOAT_EQ(anim->move.startDelay, 0.2f);
    EXPECT_FALSE(anim->fade.enabled);
    // An enumeration may be given by number as well as by name; 28 is read as InOutBack and causes
    // no warning.
    EXPECT_EQ(anim->fade.ease, engine::Ease::InOutBack);
    EXPECT_EQ(
        log->Count(engine::LogLevel::Warning,
                   "odd.json: /data/move/moveDirection: expected a value name of the enumeration or its "
                   "number, got \"Sideways\""),
        1);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "odd.json: /data/move/duration: expected a number, got \"long\""),
              1);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "odd.json: /data/fade/enabled: expected true or false, got \"yes\""),
              1);
}

// Faults that leave no usable preset make LoadText return false with one error: broken JSON, a top
// level that is not an object, a missing category, or an animation type without a lookup of its
// own.
TEST_F(AnimPresetTest, UnusablePresetsAreSkippedWithAnError) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{ not json", "bad.json: not valid JSON"},
        {"[1, 2]", "is not a preset"},
        {R"({"presetName": "NoCategory", "data": {}})", "has no presetCategory"},
        {R"({"presetCategory": "C", "presetName": "S", "data": {"animationType": "State"}})",
         "neither In nor Out"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count of 1 below cannot include an error from the case
        // before.
        log->lines.clear();
        EXPECT_FALSE(AnimPresetLoader::LoadText(c.text, "bad.json")) << c.text;
        EXPECT_EQ(log->Count(engine::LogLevel::Error, c.fragment), 1) << c.text;
    }
}

TEST_F(AnimPresetTest, MissingFolderIsAnError) {
    // A missing folder is not fatal to the caller: it gets a count of 0, and the error in the log
    // tells this apart from an empty folder.
    EXPECT_EQ(AnimPresetLoader::LoadFolder("no/such/folder"), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "No animation preset folder"), 1);
}

// The values set here are chosen to differ from a fresh Anim, such as alpha 0.25 against 1 and
// BottomRight against Left. A field that the writer or the reader loses would come back as its
// default and fail its check.
TEST_F(AnimPresetTest, WrittenPresetReadsBackTheSame) {
    AnimData preset;
    preset.presetCategory = "Round";
    preset.presetName = "Trip";
    preset.data = Anim(AnimationType::Out);
    preset.data.move.enabled = true;
    preset.data.move.moveDirection = MoveDirection::BottomRight;
    preset.data.move.customPosition = {1, 2, 3};
    preset.data.rotate.enabled = true;
    preset.data.rotate.rotation = {0, 0, 90};
    preset.data.rotate.rotateMode = engine::RotateMode::LocalAxisAdd;
    preset.data.scale.easeType = Zelmar::UI::EaseType::AnimationCurve;
    preset.data.scale.animationCurve.AddKey(0.0f, 0.0f);
    preset.data.scale.animationCurve.AddKey(1.0f, 1.0f);
    preset.data.fade.alpha = 0.25f;
    preset.data.fade.startDelay = 0.1f;
    preset.data.fade.ease = engine::Ease::OutQuad;

    AnimData back;
    std::vector<engine::JsonFault> problems;
    // The name only labels faults; the test itself reads no such file.
    engine::JsonReader reader("preset.json", problems);
    ASSERT_TRUE(AnimJson::ReadAnimData(AnimJson::WriteAnimData(preset), back, reader));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.presetCategory, "Round");
    EXPECT_EQ(back.data.animationType, AnimationType::Out);
    // The direction has to reach the single motions too, not just the Anim that holds them.
    EXPECT_EQ(back.data.fade.animationType, AnimationType::Out);
    EXPECT_EQ(back.data.move.moveDirection, MoveDirection::BottomRight);
    EXPECT_EQ(back.data.move.customPosition, engine::Vector3(1, 2, 3));
    EXPECT_EQ(back.data.rotate.rotateMode, engine::RotateMode::LocalAxisAdd);
    EXPECT_EQ(back.data.rotate.rotation, engine::Vector3(0, 0, 90));
    EXPECT_EQ(back.data.scale.easeType, Zelmar::UI::EaseType::AnimationCurve);
    EXPECT_EQ(back.data.scale.animationCurve.length(), 2);
    EXPECT_FLOAT_EQ(back.data.fade.alpha, 0.25f);
    EXPECT_FLOAT_EQ(back.data.fade.startDelay, 0.1f);
    EXPECT_EQ(back.data.fade.ease, engine::Ease::OutQuad);
}

} // namespace
