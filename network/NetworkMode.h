/*
 * Selects the role through which the manager sends and updates.
 */
#pragma once
#include <cstdint>

enum class NetworkMode : int32_t {
    Off = 0,
    Client = 1,
    Host = 2,
};
