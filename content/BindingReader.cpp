/*
 * Turns a key or button number and a state name into one input code by adding the state's offset,
 * so key 65 with "triggered" gives InputCode::Triggered + 65.
 */
#include "content/BindingReader.h"

namespace content {

int BindingCode(int key, const std::string& state, int current) {
    struct StateOffset {
        const char* name;
        int offset;
        bool mouse;
    };
    static const StateOffset kStates[] = {
        {"pressed", InputCode::Pressed, false},
        {"triggered", InputCode::Triggered, false},
        {"released", InputCode::Released, false},
        {"mpressed", InputCode::MousePressed, true},
        {"mtriggered", InputCode::MouseTriggered, true},
        {"mreleased", InputCode::MouseReleased, true},
    };
    for (const StateOffset& s : kStates) {
        if (state == s.name) {
            // Mouse states accept buttons 0 to 3 and keyboard states keys 0 to 255, so button 4
            // with "mpressed" is rejected.
            int limit = s.mouse ? 3 : 255;
            if (key < 0 || key > limit) {
                return InputCode::Unset;  // would index past its part of the table
            }
            return key + s.offset;
        }
    }
    return current;
}

}  // namespace content
