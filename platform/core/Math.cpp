/*
 * Builds, combines and applies rotations, and turns them back into Euler degrees.
 */
#include "platform/core/Math.h"

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // Applying a quaternion uses it twice, hence the half angle: 90 degrees about Y gives y and w
    // of about 0.707.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Rotation order: Z first, then X, then Y.
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    // The rightmost factor acts on a vector first.
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // Gives the same result as q * v * inverse with fewer multiplications, provided the quaternion
    // has length 1.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

static float normalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -0.0001 has just become 359.9999; it is reported as 0.
    if (d >= 359.9995f) d = 0;
    return d;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler() for the Z-X-Y order; angles in [0, 360).
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // With X at 90 degrees either way, Y and Z turn about the same axis, so Z is set to 0 and Y
    // takes the whole turn. The branch also keeps asin within its domain.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {normalizeDegrees(ex), normalizeDegrees(ey), normalizeDegrees(ez)};
}
