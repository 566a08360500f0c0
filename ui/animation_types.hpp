#pragma once

#include <cstdint>

namespace Zelmar::UI {

// Enumerations of the motion records. Authored records store them as 32-bit
// integers, so values are fixed: never insert or reorder. Each is also
// reachable under the class that owns it in the authoring tools
// (Anim::AnimationType, Move::MoveDirection, UIAnimator::EaseType, …).

enum class AnimationType : int32_t { In = 0, Out = 1, State = 2 };

enum class MoveDirection : int32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    TopLeft = 4,
    TopCenter = 5,
    TopRight = 6,
    MiddleLeft = 7,
    MiddleCenter = 8,
    MiddleRight = 9,
    BottomLeft = 10,
    BottomCenter = 11,
    BottomRight = 12,
    CustomPosition = 13,
};

// Which easing a motion uses: the named ease or the authored curve.
enum class EaseType : int32_t { Ease = 0, AnimationCurve = 1 };

enum class TweenIdType : int32_t { Move = 0, Rotate = 1, Scale = 2, Fade = 3 };

enum class TweenIdAnimation : int32_t { In = 0, Out = 1, Loop = 2, Punch = 3, State = 4 };

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

enum class LoopRotateMode : int32_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// Names as they appear in tween ids and authored files ("Move", "In").
const char* ToString(AnimationType value);
const char* ToString(TweenIdType value);
const char* ToString(TweenIdAnimation value);

} // namespace Zelmar::UI
