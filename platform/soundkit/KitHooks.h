#pragma once
// The kit's one seam: tests install hooks to make stages and bank loads fail,
// to hear every call, and to choose the output. The game installs none, and
// each default below is what the kit does without hooks.
#include <memory>
#include <string>
#include <string_view>

#include "platform/soundkit/Output.h"
#include "platform/soundkit/SoundKit.h"

namespace soundkit {

class KitHooks {
public:
    virtual ~KitHooks() = default;

    // True makes Start(stage) fail before it starts anything.
    virtual bool FailStart(Stage stage);
    // True makes LoadBank(fileName) fail.
    virtual bool FailBankLoad(std::string_view fileName);
    // Every call the kit takes, as one line of text (SoundKitTesting.h lists
    // the forms). Called on the caller's thread.
    virtual void Called(const std::string& line);
    // The Device stage's output; null fails the stage.
    virtual std::unique_ptr<Output> OpenOutput();
};

// Installs the hooks for the rest of the run (null: none). Set them before
// the kit is used; they must outlive it.
void SetKitHooks(KitHooks* hooks);

}  // namespace soundkit
