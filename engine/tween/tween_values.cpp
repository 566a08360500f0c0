/*
 * Works out what a tween shows at a given moment and writes it to the target. Startup samples the
 * start value and derives the end and the change; Apply then turns a position within a loop into
 * eased progress, and WriteEased writes start + change × progress through the setter or Transform
 * call for the kind. Startup has to come before Apply, which relies on what it stored in the
 * TweenCore record. MakeFrom fixes start, end and change earlier, and Startup then leaves them
 * alone. Only the random state behind the shakes is kept outside the record.
 */
#include "engine/tween/tween_values.hpp"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float PI = 3.14159265358979f;
// One stream serves every shake, so the directions a shake gets depend on the shakes built before
// it. The state must not become zero, because xorshift maps zero to zero and would stay there.
uint32_t shakeState = 0x9E3779B9u;

float Random01() {
    // xorshift32: the shakes keep their own stream so they never disturb the
    // game's seeded draws.
    uint32_t x = shakeState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    shakeState = x;
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

float RandomRange(float lo, float hi) {
    return lo + (hi - lo) * Random01();
}

// fmod keeps the sign of its input, so a negative remainder gets one more turn: -30 becomes 330,
// and 750 becomes 30.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}
bool IsPunch(TweenKind k) {
    return k == TweenKind::PunchPosition || k == TweenKind::PunchScale || k == TweenKind::PunchRotation;
}
bool IsShake(TweenKind k) {
    return k == TweenKind::ShakePosition || k == TweenKind::ShakeScale || k == TweenKind::ShakeRotation;
}
bool IsMasked(TweenKind k) {
    return k == TweenKind::Position || k == TweenKind::LocalPosition || k == TweenKind::LocalScale;
}

Vector3 ToVector3(const std::array<float, 4>& a) {
    return {a[0], a[1], a[2]};
}

float Snap(const TweenCore& c, float v) {
    return c.snapping ? std::round(v) : v;
}

// Swings that shrink to nothing: `max(2, vibrato × duration)` half-cycles,
// the ones opposite the punch scaled by the elasticity.
float PunchOffset(const TweenCore& c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A vibrato of 10 over 0.5 s gives 5 half-cycles. Over 0.15 s it gives 1 after truncation,
    // raised to 2 so that there is still one swing each way.
    const int halfCycles = std::max(2, static_cast<int>(static_cast<float>(c.vibrato) * c.duration));
    const float s = std::sin(PI * static_cast<float>(halfCycles) * t);
    // Positive sine is the swing along the punch. Elasticity 0 removes the swing back, and 1 gives
    // it the same strength.
    const float lobe = s >= 0.0f ? 1.0f : c.elasticity;
    return s * lobe * (1.0f - t);
}

Vector3 ShakeOffset(const TweenCore& c, float t) {
    const int n = c.shakePointCount;
    if (n <= 0) {
        return Vector3::zero();
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // The n points split the time into n equal legs, the first one starting from rest. With n = 4
    // and t = 0.6, f is 2.4, so the offset is 0.4 of the way from shakePoints[1] to
    // shakePoints[2]. At t = 1 the min keeps i at 3 with u = 1, which lands on the last point.
    const float f = t * static_cast<float>(n);
    const int i = std::min(static_cast<int>(f), n - 1);
    const float u = f - static_cast<float>(i);
    const Vector3 a = i == 0 ? Vector3::zero() : c.shakePoints[static_cast<size_t>(i - 1)];
    const Vector3 b = c.shakePoints[static_cast<size_t>(i)];
    return Vector3::Lerp(a, b, u);
}

} // namespace

// The same seed followed by the same shakes in the same order gives the same directions.
void TweenValues::SeedShakes(uint32_t seed) {
    shakeState = seed == 0 ? 0x9E3779B9u : seed;
}

// A curve wins over a custom function, and a function over the named ease. The result is not
// clamped, so progress may leave 0..1.
float TweenValues::EaseAt(const TweenCore& c, float t) {
    if (c.useCurve) {
        return c.curve.Evaluate(t);
    }
    if (c.easeFunction) {
        return c.easeFunction(t);
    }
    return Easing::Evaluate(c.ease, t, c.overshoot, c.period);
}

// Slots the kind does not use stay zero. A missing getter or a null Transform also reads as zeros
// instead of failing.
void TweenValues::ReadCurrent(TweenCore& c, std::array<float, 4>& out) {
    out = {};
    Transform* tr = c.transform.Get();
    auto put3 = [&out](Vector3 v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    switch (c.kind) {
    case TweenKind::Float:
        out[0] = c.getFloat ? c.getFloat() : 0.0f;
        break;
    case TweenKind::Int:
        out[0] = c.getInt ? static_cast<float>(c.getInt()) : 0.0f;
        break;
    case TweenKind::Vector2:
        if (c.getVector2) {
            const Vector2 v = c.getVector2();
            out[0] = v.x;
            out[1] = v.y;
        }
        break;
    case TweenKind::Vector3:
        if (c.getVector3) {
            put3(c.getVector3());
        }
        break;
    case TweenKind::Color:
        if (c.getColor) {
            const Color col = c.getColor();
            out = {col.r, col.g, col.b, col.a};
        }
        break;
    case TweenKind::ColorAlpha:
        out[0] = c.getColor ? c.getColor().a : 0.0f;
        break;
    case TweenKind::Position:
    case TweenKind::Jump:
        if (tr) {
            put3(tr->position());
        }
        break;
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
        if (tr) {
            put3(tr->localPosition());
        }
        break;
    case TweenKind::LocalScale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
        if (tr) {
            put3(tr->localScale());
        }
        break;
    case TweenKind::Rotation:
        if (tr) {
            put3(tr->rotation().EulerAngles());
        }
        break;
    case TweenKind::LocalRotation:
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation:
        if (tr) {
            put3(tr->localEulerAngles());
        }
        break;
    case TweenKind::Callback:
    case TweenKind::Sequence:
        break;
    }
}

void TweenValues::ComputeChange(TweenCore& c) {
    for (size_t i = 0; i < 4; ++i) {
        c.change[i] = c.end[i] - c.start[i];
    }
    if (IsRotation(c.kind)) {
        switch (c.rotateMode) {
        case RotateMode::Fast:
            // Going from 350 to 10 gives 10 - 350 = -340, and adding a turn makes it 20, so the
            // tween runs from 350 to 370. A relative tween skips this and keeps its angle: 270
            // more stays 270.
            if (!c.relative) {
                for (size_t i = 0; i < 3; ++i) {
                    float d = Wrap360(c.end[i]) - Wrap360(c.start[i]);
                    if (d > 180.0f) {
                        d -= 360.0f;
                    } else if (d < -180.0f) {
                        d += 360.0f;
                    }
                    c.change[i] = d;
                }
            }
            break;
        case RotateMode::FastBeyond360:
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // The given angles are the turn itself here. The Euler start plays no part, because
            // WriteEased combines the turn with startRotation.
            for (size_t i = 0; i < 3; ++i) {
                c.change[i] = c.endParam[i];
            }
            break;
        }
    }
    if (IsMasked(c.kind)) {
        for (size_t i = 0; i < 3; ++i) {
            if ((c.axisMask & (1u << i)) == 0) {
                c.change[i] = 0.0f;
            }
        }
    }
}

void TweenValues::Startup(TweenCore& c) {
    if (c.kind == TweenKind::Callback || c.kind == TweenKind::Sequence) {
        return;
    }
    if (Transform* tr = c.transform.Get(); tr && IsRotation(c.kind)) {
        c.startRotation = c.kind == TweenKind::Rotation ? tr->rotation() : tr->localRotation();
    }
    if (c.isFrom) {
        return; // start, end and change were fixed when From was called
    }
    ReadCurrent(c, c.start);
    // Punches and shakes end where they began, and endParam holds their strength rather than an
    // end value. Shake points are drawn now, so they use the vibrato and duration in force when
    // the tween starts.
    if (IsPunch(c.kind) || IsShake(c.kind)) {
        c.end = c.start;
        if (IsShake(c.kind)) {
            BuildShakePoints(c);
        }
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        c.end[i] = c.relative ? c.start[i] + c.endParam[i] : c.endParam[i];
    }
    if (IsMasked(c.kind)) {
        for (size_t i = 0; i < 3; ++i) {
            if ((c.axisMask & (1u << i)) == 0) {
                c.end[i] = c.start[i];
            }
        }
    }
    ComputeChange(c);
}

bool TweenValues::MakeFrom(TweenCore& c, bool relative) {
    // This relies on the declared order of TweenKind: kinds placed after LocalRotation are
    // refused, so moving or adding a kind can change which ones accept From.
    if (c.kind > TweenKind::LocalRotation) {
        return false;
    }
    // The axis-add modes turn from startRotation, which Startup records later, so the start could
    // not be written at once.
    if (IsRotation(c.kind) &&
        (c.rotateMode == RotateMode::WorldAxisAdd || c.rotateMode == RotateMode::LocalAxisAdd)) {
        return false;
    }
    std::array<float, 4> current{};
    ReadCurrent(c, current);
    c.end = current;
    for (size_t i = 0; i < 4; ++i) {
        c.start[i] = relative ? current[i] + c.endParam[i] : c.endParam[i];
    }
    if (IsMasked(c.kind)) {
        for (size_t i = 0; i < 3; ++i) {
            if ((c.axisMask & (1u << i)) == 0) {
                c.start[i] = current[i];
            }
        }
    }
    // With relative cleared, ComputeChange takes the shortest way for Fast rotations. isFrom stops
    // Startup from sampling the target again, which would read back the start value written below
    // and lose the real end.
    c.relative = false;
    c.isFrom = true;
    ComputeChange(c);
    WriteEased(c, 0.0f, 0);
    return true;
}

void TweenValues::Apply(TweenCore& c, int loop, float position) {
    float t = c.duration > 0.0f ? std::clamp(position / c.duration, 0.0f, 1.0f) : 1.0f;
    // Time is mirrored before the ease, so the way back retraces the same curve. With duration 2,
    // position 0.5 in loop 1 gives 0.25, mirrored to 0.75.
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) {
        t = 1.0f - t;
    }
    const float eased = c.duration > 0.0f ? EaseAt(c, t) : t;
    WriteEased(c, eased, c.loopType == LoopType::Incremental ? loop : 0);
}

void TweenValues::WriteEased(TweenCore& c, float eased, int increments) {
    // Incremental loops add whole changes: start 10, change 4, loop 2 and eased 0.5 make k = 2.5
    // and the value 20.
    const float k = eased + static_cast<float>(increments);
    auto value = [&c, k](size_t i) { return Snap(c, c.start[i] + c.change[i] * k); };
    Transform* tr = c.transform.Get();
    switch (c.kind) {
    case TweenKind::Float:
        if (c.setFloat) {
            c.setFloat(value(0));
        }
        return;
    case TweenKind::Int:
        if (c.setInt) {
            c.setInt(static_cast<int>(std::lround(c.start[0] + c.change[0] * k)));
        }
        return;
    case TweenKind::Vector2:
        if (c.setVector2) {
            c.setVector2({value(0), value(1)});
        }
        return;
    case TweenKind::Vector3:
        if (c.setVector3) {
            c.setVector3({value(0), value(1), value(2)});
        }
        return;
    case TweenKind::Color:
        if (c.setColor) {
            c.setColor({value(0), value(1), value(2), value(3)});
        }
        return;
    case TweenKind::ColorAlpha:
        if (c.setColor) {
            // The colour is read again on each write, so changes made elsewhere to red, green and
            // blue survive a fade. Without a getter the fade works on white.
            Color col = c.getColor ? c.getColor() : Color::white();
            col.a = c.start[0] + c.change[0] * k;
            c.setColor(col);
        }
        return;
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale: {
        if (!tr) {
            return;
        }
        Vector3 v;
        if (c.axisMask == 0x7) {
            v = {value(0), value(1), value(2)};
        } else {
            // Axes outside the mask keep their live value, so a MoveX and a MoveY can run on one
            // Transform without undoing each other.
            v = c.kind == TweenKind::Position        ? tr->position()
                : c.kind == TweenKind::LocalPosition ? tr->localPosition()
                                                     : tr->localScale();
            if (c.axisMask & 1u) {
                v.x = value(0);
            }
            if (c.axisMask & 2u) {
                v.y = value(1);
            }
            if (c.axisMask & 4u) {
                v.z = value(2);
            }
        }
        if (c.kind == TweenKind::Position) {
            tr->SetPosition(v);
        } else if (c.kind == TweenKind::LocalPosition) {
            tr->SetLocalPosition(v);
        } else {
            tr->SetLocalScale(v);
        }
        return;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        if (!tr) {
            return;
        }
        // Whole turns added by incremental loops are folded into 0..360 so an
        // endless spin keeps its precision.
        std::array<float, 3> a{};
        for (size_t i = 0; i < 3; ++i) {
            const float turns = std::fmod(c.change[i] * static_cast<float>(increments), 360.0f);
            a[i] = c.change[i] * eased + turns;
        }
        const Vector3 angles{a[0], a[1], a[2]};
        Quaternion q;
        // The side of the product separates the modes: a turn on the left acts about the world
        // axes, on the right about the object's own.
        if (c.rotateMode == RotateMode::WorldAxisAdd) {
            q = Quaternion::Euler(angles) * c.startRotation;
        } else if (c.rotateMode == RotateMode::LocalAxisAdd) {
            q = c.startRotation * Quaternion::Euler(angles);
        } else {
            q = Quaternion::Euler(c.start[0] + angles.x, c.start[1] + angles.y, c.start[2] + angles.z);
        }
        if (c.kind == TweenKind::Rotation) {
            tr->SetRotation(q);
        } else {
            tr->SetLocalRotation(q);
        }
        return;
    }
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
        if (!tr) {
            return;
        }
        Vector3 v{value(0), value(1), value(2)};
        // Each hop is a parabola that peaks at f = 0.5. With 2 jumps, eased 0.25 gives the full
        // jumpPower and eased 0.5 gives f = 0, the landing between hops. Progress outside 0..1,
        // from an overshooting ease, adds no hop.
        if (eased > 0.0f && eased < 1.0f) {
            const float u = eased * static_cast<float>(std::max(1, c.numJumps));
            const float f = u - std::floor(u);
            v.y += c.jumpPower * 4.0f * f * (1.0f - f);
        }
        if (c.kind == TweenKind::Jump) {
            tr->SetPosition(v);
        } else {
            tr->SetLocalPosition(v);
        }
        return;
    }
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
    case TweenKind::PunchRotation:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale:
    case TweenKind::ShakeRotation: {
        if (!tr) {
            return;
        }
        const Vector3 offset =
            IsPunch(c.kind) ? ToVector3(c.endParam) * PunchOffset(c, eased) : ShakeOffset(c, eased);
        const Vector3 v = ToVector3(c.start) + offset;
        if (c.kind == TweenKind::PunchPosition || c.kind == TweenKind::ShakePosition) {
            tr->SetLocalPosition(v);
        } else if (c.kind == TweenKind::PunchScale || c.kind == TweenKind::ShakeScale) {
            tr->SetLocalScale(v);
        } else {
            tr->SetLocalRotation(Quaternion::Euler(v));
        }
        return;
    }
    case TweenKind::Callback:
    case TweenKind::Sequence:
        return;
    }
}

void TweenValues::BuildShakePoints(TweenCore& c) {
    // A vibrato of 20 over 0.5 s gives 10 points. At least 2 are needed, because the last one is
    // reserved for the return to rest.
    const int n = std::clamp(static_cast<int>(static_cast<float>(c.vibrato) * c.duration), 2,
                             TweenCore::MAX_SHAKE_POINTS);
    const Vector3 strength = ToVector3(c.endParam);
    const float spread = std::clamp(c.randomness, 0.0f, 180.0f);
    float azimuth = RandomRange(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        // Ending on zero brings the shake back to its start value even when fadeOut is off.
        if (i == n - 1) {
            c.shakePoints[static_cast<size_t>(i)] = Vector3::zero();
            break;
        }
        if (i > 0) {
            // Each shake heads roughly back the way the last one came.
            azimuth += 180.0f + RandomRange(-spread, spread);
        }
        // A randomness of 90 tilts a shake up to 45 degrees out of the XY plane. With 0 there is
        // no tilt, and the points swing back and forth along one line.
        const float elevation = RandomRange(-spread, spread) * 0.5f * (PI / 180.0f);
        const float az = azimuth * (PI / 180.0f);
        const float decay = c.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        const Vector3 dir{std::cos(elevation) * std::cos(az), std::cos(elevation) * std::sin(az),
                          std::sin(elevation)};
        c.shakePoints[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * decay;
    }
    c.shakePointCount = n;
}

} // namespace engine::detail
