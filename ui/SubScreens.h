#pragma once
// A menu's tutorial, options and credits screens: where their buttons are
// and the menu variables they write. The main and pause menus each pass
// their own; going back sets the menu's screen to its first one (0).
#include "ui/MenuLayout.h"

struct SubScreens {
    const SubScreenLayouts& layouts;
    int& screen;
    int& page;
};
