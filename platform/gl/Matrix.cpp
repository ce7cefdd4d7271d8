/*
 * Builds and combines transforms for row vectors, so translation sits in the last row and a
 * product applies its left factor first. The builders fill in a zeroed or identity matrix and set
 * just the entries that differ. LookAtLH derives its axes from the small vector helpers above it,
 * and Transform leaves the divide by w to the caller.
 */
#include "platform/gl/Matrix.h"

#include <cmath>

namespace gl {
namespace {

Vector3 Sub(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Normalize(Vector3 v) {
    float length = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged instead of being divided by zero.
    if (length == 0.0f) {
        return v;
    }
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

Matrix Matrix::Identity() {
    Matrix r;
    r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
    return r;
}

Matrix Matrix::Scaling(float sx, float sy, float sz) {
    Matrix r;
    r(0, 0) = sx;
    r(1, 1) = sy;
    r(2, 2) = sz;
    r(3, 3) = 1.0f;
    return r;
}

Matrix Matrix::Translation(float x, float y, float z) {
    Matrix r = Identity();
    r(3, 0) = x;
    r(3, 1) = y;
    r(3, 2) = z;
    return r;
}

// fovY is in radians, and zNear must differ from zFar. With planes 1 and 101, z = 1 gives 1.01 -
// 1.01 = 0, and z = 101 gives 102.01 - 1.01 = 101.
Matrix Matrix::PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    Matrix r;
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    r(0, 0) = xScale;
    r(1, 1) = yScale;
    r(2, 2) = zFar / (zFar - zNear);
    // Copies view z into w, so the later divide shrinks distant points.
    r(2, 3) = 1.0f;
    r(3, 2) = -zNear * zFar / (zFar - zNear);
    return r;
}

Matrix Matrix::LookAtLH(Vector3 eye, Vector3 at, Vector3 up) {
    Vector3 zAxis = Normalize(Sub(at, eye));
    // The order of the cross product makes the system left-handed: up (0,1,0) with forward (0,0,1)
    // gives right (1,0,0). An up vector parallel to the view direction leaves x and y axes of
    // zero.
    Vector3 xAxis = Normalize(Cross(up, zAxis));
    Vector3 yAxis = Cross(zAxis, xAxis);
    Matrix r = Identity();
    r(0, 0) = xAxis.x;
    r(1, 0) = xAxis.y;
    r(2, 0) = xAxis.z;
    r(0, 1) = yAxis.x;
    r(1, 1) = yAxis.y;
    r(2, 1) = yAxis.z;
    r(0, 2) = zAxis.x;
    r(1, 2) = zAxis.y;
    r(2, 2) = zAxis.z;
    // Moves the eye to the origin: from (0,0,-5) looking at the origin, r(3,2) is 5, so the origin
    // lands at depth 5.
    r(3, 0) = -Dot(xAxis, eye);
    r(3, 1) = -Dot(yAxis, eye);
    r(3, 2) = -Dot(zAxis, eye);
    return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(i, k) * b(k, j);
            }
            r(i, j) = sum;
        }
    }
    return r;
}

std::array<float, 4> Transform(const Matrix& m, float x, float y, float z) {
    std::array<float, 4> r{};
    for (int j = 0; j < 4; ++j) {
        r[j] = x * m(0, j) + y * m(1, j) + z * m(2, j) + m(3, j);
    }
    return r;
}

}  // namespace gl
