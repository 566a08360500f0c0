/*
 * Implements angles between vectors, quaternion rotations and the parsing of hex colours. Angles
 * go in and come out in degrees, with radians used only inside. Euler and EulerAngles share one
 * turn order, so a change to either must be matched in the other. Most of the special cases guard
 * against rounding, zero lengths and divisors near zero.
 */
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

#include <charconv>

namespace engine {

float Vector3::Angle(Vector3 a, Vector3 b) {
    // One root of the product replaces two separate lengths. For (1,0,0) and (1,1,0) it is 1.414,
    // the cosine 0.707 and the angle 45 degrees. A zero vector gives 0.
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    float c = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

namespace {

// A turn about an axis of unit length, for which normalising is exact and
// so can be left out (Euler turns about the three base axes many times a frame).
Quaternion TurnAboutUnitAxis(float deg, Vector3 n) {
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

} // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    return TurnAboutUnitAxis(deg, axis.Normalized());
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // q = qy * qx * qz: z applied first, then x, then y.
    Quaternion qx = TurnAboutUnitAxis(xDeg, Vector3::right());
    Quaternion qy = TurnAboutUnitAxis(yDeg, Vector3::up());
    Quaternion qz = TurnAboutUnitAxis(zDeg, Vector3::forward());
    return (qy * qx * qz).Normalized();
}

// In a product a * b, b's turn is applied first.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates without building a matrix; the quaternion must be of unit length. For 90 degrees about y
// and v = (0,0,1), t is (1.414,0,0), t * w adds (1,0,0) and the last cross product adds (0,0,-1),
// giving (1,0,0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) {
        return identity();
    }
    return {x / m, y / m, z / m, w / m};
}

// Brings an angle into 0 up to 360: -90 becomes 270 and 370 becomes 10. Values within 0.0005 of a
// full turn become 0, so tiny negative noise does not show as 360.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    if (r >= 359.9995f) {
        r = 0.0f;
    }
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // The limit is reached at about 89.74 degrees of x, beyond which y and z turn about nearly the
    // same axis.
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: fold all of the remaining rotation into y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) {
        return identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    }
    // The cross product's length is the sine of the angle between up and forward, so it needs
    // scaling to 1.
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component that is well away from zero. No turn has trace
    // 3, so s = 4 and w = 1; a half turn about y has trace -1 and takes the m11 branch, with s = 4
    // and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) almost zero, so a straight blend replaces the
    // division.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal. Above the cutoff, turns under about 0.16
    // degrees read as 0.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

bool Color::FromHex(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return false;
    }
    // Six digits leave alpha at 1: "#FF8000" gives 1, 0.502, 0, 1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned v = 0;
        auto part = hex.substr(i * 2, 2);
        auto [p, ec] = std::from_chars(part.data(), part.data() + 2, v, 16);
        // Both characters must be hex digits: "1G" stops after the first and is refused. `out` is
        // written only once every pair has parsed.
        if (ec != std::errc() || p != part.data() + 2) {
            return false;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

} // namespace engine
