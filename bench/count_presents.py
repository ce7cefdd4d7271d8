# Counts the real game's presents in the intro and the main menu, from outside
# the game: gdb runs it with a breakpoint on the swap that only notes the time
# and lets the game go on. From the repository root, after a build:
#
#   xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_AUDIODRIVER=dummy \
#       gdb -q -batch -x bench/count_presents.py --args build/quillfen
#
# The game runs 31 s from its start (the intro ends by itself after about 7 s)
# and is then killed. Prints the presents a second of the intro's splashes
# (after the asset lists have loaded) and of the first 20 s of the main menu.
import os
import signal
import threading
import time

import gdb

SECONDS = 31.0
MENU_SPAN = 20.0

start = time.monotonic()
swaps = []
marks = {}
pid = []


def stop_game():
    time.sleep(SECONDS)
    if pid:
        os.kill(pid[0], signal.SIGKILL)


class Note(gdb.Breakpoint):
    def stop(self):
        now = time.monotonic() - start
        if not pid:
            pid.append(gdb.selected_inferior().pid)
        if self.location == "SDL_GL_SwapWindow":
            swaps.append(now)
        else:
            marks.setdefault(self.location, now)
        return False  # never stop the game


gdb.execute("set pagination off")
gdb.execute("set breakpoint pending on")
gdb.execute("handle SIGKILL nostop noprint")
for where in ("SDL_GL_SwapWindow", "Vyk::Core::Intro::StartSplashSequence",
              "Vyk::Core::Menu::Init"):
    Note(where)
threading.Thread(target=stop_game, daemon=True).start()
try:
    gdb.execute("run")
except gdb.error as e:
    print("run:", e)


def rate(first, last):
    shown = [t for t in swaps if first <= t < last]
    gaps = [b - a for a, b in zip(shown, shown[1:])]
    return len(shown), len(shown) / (last - first), max(gaps, default=0.0) * 1000


splash = marks.get("Vyk::Core::Intro::StartSplashSequence")
menu = marks.get("Vyk::Core::Menu::Init")
if splash is None or menu is None:
    print("the game did not reach the main menu in %.0f s (%d presents)" % (SECONDS, len(swaps)))
else:
    n, r, gap = rate(splash, menu)
    print("intro splashes: %d presents in %.2f s = %.1f a second (longest gap %.0f ms)"
          % (n, menu - splash, r, gap))
    n, r, gap = rate(menu + 0.5, menu + 0.5 + MENU_SPAN)
    print("main menu:      %d presents in %.0f s = %.1f a second (longest gap %.0f ms)"
          % (n, MENU_SPAN, r, gap))
