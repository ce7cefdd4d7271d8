#pragma once
// Who wants which callbacks for which playing id. The audio thread calls the
// callbacks with the registry locked, so Cancel (which takes the same lock)
// returns only when no call for that id is running or can follow.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/soundkit/Mixer.h"

namespace soundkit {

class CallbackRegistry : public NotificationSink {
public:
    explicit CallbackRegistry(std::size_t capacity = 256);

    // False when full (the post then plays nothing).
    bool Register(PlayingId id, std::uint32_t flags, EventCallback callback, void* cookie);
    void Cancel(PlayingId id);
    void Clear();
    std::size_t Size();

    // Calls the callback when its flags ask for the type; the end of an
    // event also drops the registration.
    void Notify(CallbackType type, const CallbackInfo& info) override;

private:
    struct Entry {
        PlayingId id;
        std::uint32_t flags;
        EventCallback callback;
        void* cookie;
    };
    std::mutex mutex_;
    std::size_t capacity_;
    std::vector<Entry> entries_;
};

}  // namespace soundkit
