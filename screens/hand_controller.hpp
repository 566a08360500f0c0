#pragma once

#include "core/singleton.hpp"
#include "engine/math/vector2.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class Image;
class RectTransform;
class UIParticleEffect;
struct Finger;
} // namespace engine

// A cartoon hand drawn over the game that follows the finger and presses
// with a click effect on every touch, for recording gameplay footage. The
// switches are process-wide and start off: a normal run only listens to the
// touches and shows nothing. A build that wants the overlay turns them on
// itself (a debug menu, a launch flag).
class HandController final : public Zelmar::Core::Singleton<HandController> {
public:
    // A capture frame in screen pixels; it may be wider than the screen.
    struct FrameRect {
        int x;
        int y;
        int width;
        int height;
    };
    // Width by height.
    struct FrameSize {
        int x;
        int y;
    };

    // Seconds between the touch and the pose change.
    static constexpr float POSE_DELAY = 0.1f;
    // Each pose of the scripted tap.
    static constexpr float TAP_POSE_SECONDS = 0.2f;

    inline static bool isShowHand = false;
    inline static bool isHandShadow = false;
    inline static bool isHandFollowMouse = false;
    inline static engine::Vector2 handOffset{};
    inline static float handRotation = 0.0f;
    inline static bool isFrame16x9 = false;
    inline static FrameSize frameSize{9, 16};

    static int handTypeIndex() { return handTypeIndex_; }

    HandController();
    ~HandController() override;

    void Init() override {}

    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);
    void HandDown(engine::Vector2 screenPoint);
    void HandUp(engine::Vector2 screenPoint);
    void UpdateHandPos(engine::Vector2 screenPoint);
    // Hand types count from 1 and wrap around the sprite pairs.
    void SetHandType(int handType);
    void SetHandFollowMouse(bool b);
    void SetHandShadow(bool b);
    void SetHandRotation(float degrees);
    // A press and release at a point of the overlay, without a finger.
    void PlayTap(engine::Vector2 localPos);
    void CalculateFrameRect();
    const FrameRect& frameRect() const { return frameRect_; }
    bool isHolding() const { return isHolding_; }

    // Set in the scene.
    engine::Ref<engine::UIParticleEffect> clickEff;
    engine::Ref<engine::RectTransform> handTrans;
    engine::Ref<engine::Image> handImg;
    engine::Ref<engine::Image> handShadow;
    std::vector<std::string> fingerUpSprites;
    std::vector<std::string> fingerDownSprites;
    float tapTime = 0.15f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CoHandDown();
    engine::Routine CoHandUp();
    engine::Routine CoHandTap(engine::Vector2 localPos);
    // One pose routine at a time: a new touch takes over from the last one,
    // so an old release cannot hide the hand of a new press.
    void RunPose(engine::Routine routine);
    void PlaceAtScreenPoint(engine::Vector2 screenPoint);
    void ShowHand(bool visible);
    void ShowSprite(const std::vector<std::string>& sprites);

    inline static int handTypeIndex_ = 1;

    engine::Ref<engine::RectTransform> rectTrans;
    bool isHolding_ = false;
    engine::Ref<engine::Canvas> canvas;
    FrameRect frameRect_{};
    engine::RoutineHandle poseRoutine;
    int fingerDownId = 0;
    int fingerUpId = 0;
    int fingerUpdateId = 0;
    bool subscribed = false;
};
