#pragma once
// Little-endian 32-bit fields of the datagram format, written and read byte
// by byte so the layout never depends on the host.
#include <bit>
#include <cstdint>

namespace wire {

inline void PutUint32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t GetUint32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void PutInt32(uint8_t* at, int32_t v) {
    PutUint32(at, static_cast<uint32_t>(v));
}
inline int32_t GetInt32(const uint8_t* at) {
    return static_cast<int32_t>(GetUint32(at));
}

// IEEE-754 binary32, the float's own bits.
inline void PutFloat(uint8_t* at, float v) {
    PutUint32(at, std::bit_cast<uint32_t>(v));
}
inline float GetFloat(const uint8_t* at) {
    return std::bit_cast<float>(GetUint32(at));
}

}  // namespace wire
