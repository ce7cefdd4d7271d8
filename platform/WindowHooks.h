#pragma once
// The window layer's seam: tests install hooks to make its start-up steps
// fail and to count the windows and GL contexts it holds. The game installs
// none.
namespace platform {

enum class WindowStep { Register, Create, Context };

class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    // True makes that step fail as on a machine that lacks it.
    virtual bool Fails(WindowStep step);
    // A window (Create) or a GL context (Context) was made (+1) or released (-1).
    virtual void Counted(WindowStep step, int change);
};

// Installs the hooks for the rest of the run (null: none). Set them before
// the first window; they must outlive every window.
void SetWindowHooks(WindowHooks* hooks);

}  // namespace platform
