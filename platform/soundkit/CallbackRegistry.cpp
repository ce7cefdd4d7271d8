/*
 * Keeps callback entries in an unordered vector behind one mutex. Register appends, Notify looks
 * an entry up by playing id, and an entry leaves through Cancel, Clear or its end-of-event notice.
 */
#include "platform/soundkit/CallbackRegistry.h"

namespace soundkit {

// Register refuses at capacity, so push_back stays within this reserve.
CallbackRegistry::CallbackRegistry(std::size_t capacity) : capacity_(capacity) {
    entries_.reserve(capacity);
}

bool CallbackRegistry::Register(PlayingId id, std::uint32_t flags, EventCallback callback,
                                void* cookie) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= capacity_) {
        return false;
    }
    entries_.push_back({id, flags, callback, cookie});
    return true;
}

void CallbackRegistry::Cancel(PlayingId id) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            entries_[i] = entries_.back();
            entries_.pop_back();
            return;
        }
    }
}

void CallbackRegistry::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::size_t CallbackRegistry::Size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CallbackRegistry::Notify(CallbackType type, const CallbackInfo& info) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.id != info.playingId) {
            continue;
        }
        if ((entry.flags & type) != 0) {
            CallbackInfo withCookie = info;
            withCookie.cookie = entry.cookie;
            // Runs with mutex_ held, and std::mutex is not recursive, so a callback must not call
            // back into the registry.
            entry.callback(type, withCookie);
        }
        // Applies even if the flags did not ask for kEndOfEvent, so such an entry still frees its
        // slot.
        if (type == kEndOfEvent) {
            entries_[i] = entries_.back();
            entries_.pop_back();
        }
        return;
    }
}

}  // namespace soundkit
