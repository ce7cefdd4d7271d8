/*
 * Holds the one shared input state, created on first use.
 */
#include "platform/InputState.h"

namespace platform {

InputState& LiveInput() {
    static InputState state;
    return state;
}

void ResetLiveInput() {
    LiveInput() = InputState{};
}

}  // namespace platform
