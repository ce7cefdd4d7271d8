#pragma once
// Ownership of device objects. Every object a device makes lives in the
// device's pool: releasing it deletes it at once, and whatever the game never
// releases (it keeps most textures for the whole run) is swept when the
// window that holds the drawing context goes away.
#include <functional>
#include <memory>
#include <unordered_set>

namespace gl {

class Resource;

class ResourcePool {
public:
    ResourcePool() = default;
    ~ResourcePool();
    ResourcePool(const ResourcePool&) = delete;
    ResourcePool& operator=(const ResourcePool&) = delete;

    // Deletes every object still alive. Call it through a pointer you hold:
    // the last object deleted may drop the pool's last other owner.
    void Sweep();
    int LiveCount() const { return static_cast<int>(live_.size()); }
    bool Contains(const Resource* resource) const {
        return live_.count(const_cast<Resource*>(resource)) > 0;
    }
    // Makes the drawing context current before objects free what they hold.
    void MakeCurrent() const {
        if (makeCurrent) {
            makeCurrent();
        }
    }

    std::function<void()> makeCurrent;

private:
    friend class Resource;
    std::unordered_set<Resource*> live_;
};

class Resource {
public:
    explicit Resource(std::shared_ptr<ResourcePool> pool);
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    const std::shared_ptr<ResourcePool>& Pool() const { return pool_; }

private:
    std::shared_ptr<ResourcePool> pool_;
};

// Releases a device object (or any owned pointer) and clears the pointer;
// a null pointer is skipped, so releasing twice is harmless.
template <typename T>
void Release(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace gl
