/*
 * Value types for positions, velocities and directions. Vector2 builds subtraction and division
 * from scaling and addition, compares through vmath's absolute tolerance, and takes and returns
 * angles in degrees, working in radians inside. Vector3 and Vector4 just hold components.
 */
#pragma once
// 2-D vector arithmetic in design units, with tolerant comparison and
// rotation by degrees.
#include <cmath>

#include "core/FloatMath.h"

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    Vector2& operator+=(const Vector2& b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2 operator+(const Vector2& b) const { return {x + b.x, y + b.y}; }
    Vector2 operator-(const Vector2& b) const { return Subtract(*this, b); }
    Vector2 operator-() const { return *this * -1.0f; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Multiplies by the reciprocal, so a zero s gives infinite or NaN components; Normalize
    // handles its zero case separately.
    Vector2 operator/(float s) const { return *this * (1.0f / s); }

    float Dot(const Vector2& b) const { return x * b.x + y * b.y; }
    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return vmath::Sqrt(x * x + y * y); }

    // A zero or non-finite vector normalises to (0, 0) rather than NaN.
    void Normalize() {
        float length = Length();
        // The negated test also catches a NaN length. The isfinite test is needed because 1 /
        // infinity is 0, and infinity times 0 would be NaN.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            x = 0.0f;
            y = 0.0f;
            return;
        }
        float k = 1.0f / length;
        x *= k;
        y *= k;
    }
    Vector2 Normalized() const {
        Vector2 copy = *this;
        copy.Normalize();
        return copy;
    }

    static Vector2 Subtract(const Vector2& a, const Vector2& b) { return a + b * -1.0f; }
    static bool Equal(const Vector2& a, const Vector2& b) {
        // Each axis is compared on its own: (1, 1) equals (1.00005, 1) but not (1.001, 1).
        return vmath::NearlyEqual(a.x, b.x) && vmath::NearlyEqual(a.y, b.y);
    }
    static bool NotEqual(const Vector2& a, const Vector2& b) { return !Equal(a, b); }

    static Vector2 Rotate(const Vector2& v, float degrees) {
        float r = degrees * 0.0174532924f;
        float c = vmath::Cos(r);
        float s = vmath::Sin(r);
        // Positive angles turn counter-clockwise when y points up: (0, -1) rotated by 90 degrees
        // becomes (1, 0).
        return {v.x * c - v.y * s, v.y * c + v.x * s};
    }

    // Angle in [0, 360) degrees from unit vector a to unit vector b. With
    // yTest the sense comes from b.y, otherwise from b.x.
    static float AngleTo(const Vector2& a, const Vector2& b, bool yTest) {
        // For unit vectors the dot product is the cosine of the angle between them, so both inputs
        // must be normalised first.
        float d = a.x * b.x + a.y * b.y;
        if (d < -1.0f || d > 1.0f) {
            return 0.0f;
        }
        float theta = vmath::Acos(d);
        // Acos covers just half a turn, so the sign of one component of b picks the other half.
        // With yTest and a = (1, 0), b = (0, -1) gives 90, while b = (0, 1) gives 360 - 90 = 270.
        if (yTest ? b.y > 0.0f : b.x < 0.0f) {
            theta = 6.28318548f - theta;
        }
        return theta * 57.2957764f;
    }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vector3() = default;
    constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
};
