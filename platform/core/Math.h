/*
 * Plain float arithmetic for positions, rotations, colours and areas, passed by value and in large
 * part usable at compile time. Vector operators work component by component, while a Quaternion
 * multiplies another rotation or a vector. Default values are usable as they are: zero vectors, no
 * rotation, opaque white. Comparisons are exact, so two results that differ only by rounding are
 * unequal. The Lerp functions take t as given, and a t outside 0 to 1 runs past the ends.
 */
#pragma once
// Small value types of the engine: vectors, rotations, colours and rectangles.
#include <algorithm>
#include <cmath>

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Going from x 10 to 20, a t of 0.5 gives 15 and a t of 1.5 gives 25; clamp t with
    // Mathf::Clamp01 first if that is not wanted.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion: a Vector2 can be passed wherever a Vector3 is
    // expected and lands on z = 0. The way back drops z and has to be asked for with xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-6 or less give zero instead of being divided by almost nothing, so
        // callers cannot count on a result of length 1.
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: X cross Y is (0, 0, 1), while Y cross X is (0, 0, -1). Parallel vectors
    // give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
};

// Unit quaternion. Euler angles are in degrees and applied Z, then X, then Y (the usual game-engine order).
struct Quaternion {
    // w = 1 makes the default the identity; with all four at zero it would be no rotation at all.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 eulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // Flipping the vector part inverts the rotation only at length 1, since nothing is divided by
    // the squared length.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    // Compares the four numbers, not the rotation: q and its negation turn a vector the same way
    // but are unequal.
    bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha is blended like the other channels, independently of them: halfway from clear() to
    // white() is 0.5 in all four, a half-transparent grey.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    // Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2; values beyond that range are not clamped.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y = lower-left corner
    // All four edges belong to the rectangle, so a point on the border shared by two neighbours is
    // in both, and a rectangle of zero size still contains its corner.
    constexpr bool contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning the target itself once it is within reach prevents overshooting and swinging
    // around it: from 0 towards 10 in steps of 3 the values are 3, 6, 9, 10. maxDelta must not be
    // negative, or the value moves away.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Nearest whole number, halves to even (the game's rule for rounding).
inline double RoundHalfEven(double v) {
    // nearbyint follows the current floating-point rounding mode, and halves go to even under the
    // default one: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}
inline float RoundHalfEven(float v) {
    return std::nearbyint(v);
}
inline int RoundToInt(float v) {
    // The rounded value must fit an int, as the cast is undefined beyond that; the same holds for
    // CeilToInt.
    return static_cast<int>(std::nearbyint(v));
}
// The smallest whole number not below v.
inline int CeilToInt(float v) {
    // Rounds towards positive infinity, so -1.5 gives -1 and 1.1 gives 2.
    return static_cast<int>(std::ceil(v));
}
// Without this overload a double would be narrowed to float first: 1.00000001 would turn into 1
// and stay 1, where the right answer is 2.
inline int CeilToInt(double v) {
    return static_cast<int>(std::ceil(v));
}
} // namespace Mathf
