#include "platform/gl/Resource.h"

namespace gl {

ResourcePool::~ResourcePool() {
    Sweep();
}

void ResourcePool::Sweep() {
    // A deleted object may delete others it owns, so take one at a time.
    while (!live_.empty()) {
        delete *live_.begin();
    }
}

Resource::Resource(std::shared_ptr<ResourcePool> pool) : pool_(std::move(pool)) {
    if (pool_) {
        pool_->live_.insert(this);
    }
}

Resource::~Resource() {
    if (pool_) {
        pool_->live_.erase(this);
    }
}

}  // namespace gl
