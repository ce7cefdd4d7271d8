#pragma once
// Base of every component a game object carries (transform, graphics,
// physics, input). Components hold data; the per-level managers act on them.
#include <cstdint>
#include <string>

namespace Vyk {

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Disable() { disabled = 1; }
    virtual void Enable() { disabled = 0; }
    virtual bool IsDisabled() { return disabled != 0; }

    std::string name;
    uint8_t disabled = 0;
};

}  // namespace Vyk
