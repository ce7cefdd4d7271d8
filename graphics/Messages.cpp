#include "graphics/dxWindow.h"

// The message queue is run by the front end; until it is, nothing is shown.
void dxWindow::UpdateMessages() {}

uint32_t dxWindow::QueueMessage(TextItem item) {
    // Never 0, so a producer can keep 0 for "nothing queued".
    if (++lastMessageHandle_ == 0) {
        ++lastMessageHandle_;
    }
    item.handle = lastMessageHandle_;
    messages.push_back(std::move(item));
    return lastMessageHandle_;
}

bool dxWindow::FadeOutMessage(uint32_t handle) {
    for (TextItem& message : messages) {
        if (message.handle == handle && handle != 0) {
            message.phase = FadeOut;
            return true;
        }
    }
    return false;
}
