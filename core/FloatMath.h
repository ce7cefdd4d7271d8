#pragma once
// Float helpers shared by the vector type and the game code.
#include <cmath>

namespace vmath {

inline constexpr float kTolerance = 0.0001f;

inline bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) < kTolerance;
}
inline float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Acos(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
inline float Sqrt(float x) {
    return std::sqrt(x);
}

}  // namespace vmath
