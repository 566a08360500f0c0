/*
 * Moves a hand picture to the touch point and swaps its up and down pictures to act out a press.
 * Touch callbacks, hooked up in Start and removed in OnDestroy, place the hand at once and leave
 * the picture changes to a timed routine started through RunPose. Between touches Update moves the
 * hand to the pointer if following is on. Screen points go through PlaceAtScreenPoint, and one
 * static index picks the matching entry from both sprite lists.
 */
#include "screens/hand_controller.hpp"

#include "engine/input/finger.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/touch.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <cstddef>

namespace {

// Returns a pointer into the list, or nullptr for an index outside it, so the result must not be
// kept across a change to the list.
const std::string* SpriteAt(const std::vector<std::string>& sprites, int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        return nullptr;
    }
    return &sprites[static_cast<std::size_t>(index)];
}

} // namespace

HandController::HandController() = default;
HandController::~HandController() = default;

// The callbacks capture a bare this, so each id is kept for OnDestroy to remove; a callback left
// behind would call into a destroyed object.
void HandController::Start() {
    fingerDownId = engine::Touch::OnFingerDown.Add([this](const engine::Finger& f) { OnFingerDown(f); });
    fingerUpId = engine::Touch::OnFingerUp.Add([this](const engine::Finger& f) { OnFingerUp(f); });
    fingerUpdateId = engine::Touch::OnFingerUpdate.Add([this](const engine::Finger& f) { OnFingerUpdate(f); });
    subscribed = true;

    // Becomes null when the transform is not a RectTransform; PlaceAtScreenPoint then leaves the
    // hand where it is.
    rectTrans = dynamic_cast<engine::RectTransform*>(&transform());
    canvas = gameObject().GetComponent<engine::Canvas>();

    // The switches are static and may have been set before this object started, so their current
    // values are applied to the scene objects here.
    ShowHand(isHandFollowMouse);
    SetHandShadow(isHandShadow);
    SetHandRotation(handRotation);
    SetHandType(handTypeIndex_);
}

void HandController::OnDestroy() {
    // The ids are only filled in by Start, so an object destroyed before that has nothing to
    // remove.
    if (subscribed) {
        engine::Touch::OnFingerDown.Remove(fingerDownId);
        engine::Touch::OnFingerUp.Remove(fingerUpId);
        engine::Touch::OnFingerUpdate.Remove(fingerUpdateId);
        subscribed = false;
    }
}

void HandController::Update() {
    // During a press the finger callbacks place the hand, so Update stays out of the way until
    // HandUp clears isHolding_.
    if (isHolding_ || !isShowHand || !isHandFollowMouse) {
        return;
    }
    const engine::Vector2 pointer = engine::InputState::Current().pointerPosition();
    // The pointer becomes a fraction of the screen and then a point in the canvas's pixels: x 540
    // on a 1080 wide screen is 0.5, which on a 1080 wide canvas is 540 again. The main camera's
    // own conversion replaces the plain division when there is one.
    engine::Vector2 viewport{pointer.x / static_cast<float>(engine::Screen::width()),
                             pointer.y / static_cast<float>(engine::Screen::height())};
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 v = camera->ScreenToViewportPoint({pointer.x, pointer.y, 0.0f});
        viewport = {v.x, v.y};
    }
    const engine::Rect pixels = canvas ? canvas->pixelRect()
                                       : engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height()));
    PlaceAtScreenPoint({viewport.x * pixels.width, viewport.y * pixels.height});
}

// The three finger callbacks check isShowHand, but HandDown, HandUp, UpdateHandPos and PlayTap do
// not, so direct calls work with the overlay switched off.
void HandController::OnFingerDown(const engine::Finger& finger) {
    if (isShowHand) {
        HandDown(finger.screenPosition);
    }
}

void HandController::OnFingerUp(const engine::Finger& finger) {
    if (isShowHand) {
        HandUp(finger.screenPosition);
    }
}

void HandController::OnFingerUpdate(const engine::Finger& finger) {
    if (isShowHand) {
        UpdateHandPos(finger.screenPosition);
    }
}

void HandController::HandDown(engine::Vector2 screenPoint) {
    isHolding_ = true;
    // Placed before it is shown, so a hidden hand does not appear at its old spot first.
    PlaceAtScreenPoint(screenPoint);
    ShowHand(true);
    RunPose(CoHandDown());
}

void HandController::HandUp(engine::Vector2 screenPoint) {
    isHolding_ = false;
    PlaceAtScreenPoint(screenPoint);
    RunPose(CoHandUp());
}

void HandController::UpdateHandPos(engine::Vector2 screenPoint) { PlaceAtScreenPoint(screenPoint); }

void HandController::PlayTap(engine::Vector2 localPos) { RunPose(CoHandTap(localPos)); }

// Every pose goes through here: the running routine is stopped before the new one takes over
// poseRoutine, so two routines never switch the pictures in turn.
void HandController::RunPose(engine::Routine routine) {
    StopRoutine(poseRoutine);
    poseRoutine = StartRoutine(std::move(routine));
}

void HandController::PlaceAtScreenPoint(engine::Vector2 screenPoint) {
    if (!rectTrans || !handTrans) {
        return;
    }
    engine::Vector2 local;
    // If the point cannot be converted, the hand keeps its last position.
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTrans, screenPoint, nullptr, local)) {
        handTrans->SetAnchoredPosition(local + handOffset);
    }
}

void HandController::ShowHand(bool visible) {
    if (handTrans) {
        handTrans->gameObject().SetActive(visible);
    }
}

void HandController::ShowSprite(const std::vector<std::string>& sprites) {
    if (!handImg) {
        return;
    }
    // An index the list does not reach leaves the old picture in place. The shadow takes the same
    // sprite, so both keep one outline.
    if (const std::string* sprite = SpriteAt(sprites, handTypeIndex_)) {
        handImg->SetSprite(*sprite);
        if (handShadow) {
            handShadow->SetSprite(*sprite);
        }
    }
}

void HandController::SetHandType(int handType) {
    const int count = static_cast<int>(fingerUpSprites.size());
    // Without sprites there is nothing to wrap around, and the remainder below would divide by
    // zero.
    if (count == 0) {
        return;
    }
    // Hand types count from 1; 0 or a negative type wraps to the last pairs
    // instead of indexing before the list.
    handTypeIndex_ = ((handType - 1) % count + count) % count;
    // The count comes from the up list. With 4 pairs, type 1 gives index 0, type 5 wraps to 0 and
    // type 0 gives 3. The down picture is shown first because the pivot below is read from the
    // sprite now on handImg.
    ShowSprite(fingerDownSprites);
    if (handImg && handTrans) {
        // The sprite's pivot is divided by its size to get a fraction: a pivot of (50, 100) in a
        // 200 by 100 sprite becomes (0.25, 1). The size check keeps a zero out of the division.
        if (const engine::Sprite* sprite = engine::Sprites::Find(handImg->sprite());
            sprite != nullptr && sprite->size.x > 0.0f && sprite->size.y > 0.0f) {
            // The fingertip, not the picture's centre, sits on the touch.
            handTrans->SetPivot({sprite->pivot.x / sprite->size.x, sprite->pivot.y / sprite->size.y});
        }
        handTrans->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void HandController::SetHandFollowMouse(bool b) {
    isHandFollowMouse = b;
    ShowHand(b);
}

void HandController::SetHandShadow(bool b) {
    isHandShadow = b;
    if (handShadow) {
        handShadow->SetEnabled(b);
    }
}

void HandController::SetHandRotation(float degrees) {
    handRotation = degrees;
    if (handImg) {
        handImg->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
    }
}

// Starts from the up picture so that the change to the down picture is visible as a press.
engine::Routine HandController::CoHandDown() {
    ShowSprite(fingerUpSprites);
    co_await engine::Wait::RealSeconds(POSE_DELAY);
    ShowSprite(fingerDownSprites);
    // The effect is moved to the hand only now, after the delay, so it plays where a dragged
    // finger has taken the hand.
    if (clickEff && handTrans) {
        clickEff->transform().SetPosition(handTrans->position());
        clickEff->Play();
    }
    // The routine ends with the down picture still showing; CoHandUp brings the up picture back.
    co_await engine::Wait::RealSeconds(tapTime);
}

engine::Routine HandController::CoHandUp() {
    co_await engine::Wait::RealSeconds(POSE_DELAY);
    ShowSprite(fingerUpSprites);
    co_await engine::Wait::RealSeconds(tapTime);
    // A hand that follows the pointer stays visible between touches; otherwise it goes away after
    // the release pose.
    if (!isHandFollowMouse) {
        ShowHand(false);
    }
}

// The point is already local to the overlay, so neither the screen conversion nor handOffset is
// applied. It is taken by value because the routine outlives the call that starts it.
engine::Routine HandController::CoHandTap(engine::Vector2 localPos) {
    if (handTrans) {
        handTrans->SetAnchoredPosition(localPos);
    }
    ShowHand(true);
    ShowSprite(fingerUpSprites);
    co_await engine::Wait::RealSeconds(TAP_POSE_SECONDS);
    ShowSprite(fingerDownSprites);
    co_await engine::Wait::RealSeconds(TAP_POSE_SECONDS);
    ShowSprite(fingerUpSprites);
    co_await engine::Wait::RealSeconds(tapTime);
    if (!isHandFollowMouse) {
        ShowHand(false);
    }
}

void HandController::CalculateFrameRect() {
    const int height = engine::Screen::height();
    // A frame without a height has no aspect; it falls back to the screen.
    if (frameSize.y <= 0) {
        frameRect_ = {0, 0, engine::Screen::width(), height};
        return;
    }
    // Whole-number division comes first: a height of 1920 with a 9 by 16 frame gives 1920 / 16 =
    // 120, then 9 * 120 = 1080.
    const int width = frameSize.x * (height / frameSize.y);
    // Centred across the screen; x goes negative when the frame is wider, as -40 for a 1080 wide
    // frame on a 1000 wide screen.
    frameRect_ = {(engine::Screen::width() - width) / 2, 0, width, height};
}
