#pragma once
// The animation players of the menu buttons, one per button, each named by
// the animation set it binds. The window owns them.
class AnimationInstance;

enum class MenuButton : int {
    yes,
    no,
    Main_Menu,
    Menu_Back,
    Menu_Next,
    Menu_Play,
    Menu_Tutorial,
    Menu_Options,
    Menu_Credits,
    Menu_Quit,
    Toggle,
    Menu_1920x1080,
    Menu_1680x1050,
    Menu_1360x768,
    Mute,
    Menu_Pause,
    Pause_Resume,
};

struct MenuButtons {
    static constexpr int kCount = 17;
    AnimationInstance* players[kCount] = {};

    AnimationInstance*& operator[](MenuButton button) { return players[static_cast<int>(button)]; }
};
