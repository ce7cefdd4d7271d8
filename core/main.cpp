// The game takes no command-line arguments; its exit status is always -1.
#include "core/Engine.h"

int main() {
    return WinMain();
}
