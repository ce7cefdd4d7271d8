/*
 * Lock hands out a range of the CPU copy, and Unlock uploads just that range.
 */
#include "platform/gl/Device.h"

namespace gl {

void* Buffer::Lock(size_t offset, size_t size, LockFlags /*flags*/) {
    if (failLocks > 0) {
        --failLocks;
        return nullptr;
    }
    if (locked_ || offset > data_.size()) {
        return nullptr;
    }
    if (size == 0) {
        size = data_.size() - offset;
    }
    // Subtracting avoids an overflow of offset + size; with 100 bytes, offset 80 allows at most
    // 20.
    if (size > data_.size() - offset) {
        return nullptr;
    }
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size;
    return data_.data() + offset;
}

void Buffer::Unlock() {
    if (!locked_) {
        return;
    }
    locked_ = false;
    Upload(lockOffset_, lockSize_);
}

}  // namespace gl
