#pragma once
// 4x4 matrices with row vectors (v' = v x M), the convention the game's
// transforms are written in. Shaders receive them unchanged as column-major
// data, which turns "M * v" in GLSL into the same product.
#include <array>

namespace gl {

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Matrix {
    std::array<float, 16> m{};  // row-major: m[row * 4 + column]

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    static Matrix Identity();
    static Matrix Scaling(float sx, float sy, float sz);
    static Matrix Translation(float x, float y, float z);
    // Left-handed perspective; depth maps to 0..1.
    static Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
    static Matrix LookAtLH(Vector3 eye, Vector3 at, Vector3 up);
};

Matrix operator*(const Matrix& a, const Matrix& b);

// The point (x, y, z, 1) through the matrix, before the divide by w.
std::array<float, 4> Transform(const Matrix& m, float x, float y, float z);

}  // namespace gl
