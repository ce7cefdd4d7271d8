# The real game's resident memory in the main menu and in play, read from
# outside it: gdb runs the game with breakpoints that only note when the Menu
# and the Playing levels start and let the game go on; a thread reads the
# game's /proc status, presses "Play" with xdotool and reads it again. Run by
# bench/resident_memory.sh (which sets the screen size and reads gl-floor
# beside it); by hand, from the repository root, after a build:
#
#   xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_AUDIODRIVER=dummy \
#       gdb -q -batch -x bench/resident_memory.py --args build/quillfen
#
# Prints one line: "menu_rss=KB menu_hwm=KB play_rss=KB play_hwm=KB" (KiB;
# rss: resident now, hwm: the most it has been), or "failed: why".
import os
import signal
import subprocess
import threading
import time

import gdb

MENU_SETTLE = 8.0  # seconds in the main menu before reading
PLAY_SETTLE = 10.0  # seconds of play before reading (the first waves are in)
GIVE_UP = 90.0
# The centre of "Play" at 1920 x 1080: design (942, 630), y up from the
# bottom of the 1024 x 768 area, which sits 448 and 156 pixels in.
PLAY_BUTTON = (942 + 448, 1080 - 156 - 630)

marks = {}
pid = []
result = []


def status(field):
    with open("/proc/%d/status" % pid[0]) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def find_game():
    # The game is gdb's child.
    for task in os.listdir("/proc/self/task"):
        with open("/proc/self/task/%s/children" % task) as f:
            children = f.read().split()
        if children:
            return int(children[0])
    return None


def wait_for(mark, seconds):
    end = time.monotonic() + seconds
    while mark not in marks and time.monotonic() < end:
        time.sleep(0.05)
    return mark in marks


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False)


def drive():
    try:
        end = time.monotonic() + GIVE_UP
        while not pid and time.monotonic() < end:
            time.sleep(0.05)
            game = find_game()
            if game:
                pid.append(game)
        if not wait_for("Vyk::Core::Menu::Init", GIVE_UP):
            result.append("failed: the main menu did not start")
            return
        time.sleep(MENU_SETTLE)
        menu = (status("VmRSS"), status("VmHWM"))
        # Press and let go on the button, as a player would; again if the
        # menu was not ready for it.
        for _ in range(10):
            xdotool("mousemove", *PLAY_BUTTON)
            time.sleep(0.25)
            xdotool("mousedown", 1)
            time.sleep(0.1)
            xdotool("mouseup", 1)
            if wait_for("Vyk::Core::Playing::Init", 2.0):
                break
        if "Vyk::Core::Playing::Init" not in marks:
            result.append("failed: Play did not start a game")
            return
        time.sleep(PLAY_SETTLE)
        play = (status("VmRSS"), status("VmHWM"))
        result.append("menu_rss=%d menu_hwm=%d play_rss=%d play_hwm=%d" % (menu + play))
    finally:
        if pid:
            os.kill(pid[0], signal.SIGKILL)


class Note(gdb.Breakpoint):
    def stop(self):
        marks.setdefault(self.location, time.monotonic())
        return False  # never stop the game


gdb.execute("set pagination off")
gdb.execute("set breakpoint pending on")
gdb.execute("handle SIGKILL nostop noprint")
for where in ("Vyk::Core::Menu::Init", "Vyk::Core::Playing::Init"):
    Note(where)
threading.Thread(target=drive, daemon=True).start()
try:
    gdb.execute("run")
except gdb.error as e:
    print("run:", e)
print(result[0] if result else "failed: the game ended early")
