#!/usr/bin/env python3
"""Generates the arena's art: the five enemies (each with its appear, idle
and death sheets), the three power-up items, the HUD frame in its two forms,
the game-over image and the mouse cursor; and the enemy and item animation
sets.

Run from anywhere: python3 tools/art/world_art.py. The output is committed;
run it again only after changing this file. Standard library only, except
that HUD-Multiplayer.jpg is encoded by a small C++ tool (tools/art/
write_jpeg.cpp, stb_image_write from libstb-dev) that this script compiles
with the system's c++.

Hard alpha only (0 or 255), power-of-two sprite sheets, one sheet per
animation sequence (a sequence's frames always start at the sheet's top-left
cell). Enemies face down their image: rotation 0 heads down the screen.
The five types differ in colour and outline at a glance: a crimson dart, a
teal moth, an amber lantern, a violet cluster of four and a huge indigo moon.
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art  # noqa: E402
from make_art import ART, ANIMATIONS, INK, PAPER, ROOT, Image, paper, write  # noqa: E402

CRIMSON = (200, 36, 52)
TEAL = (18, 168, 156)
AMBER = (240, 168, 28)
VIOLET = (146, 62, 200)
INDIGO = (44, 54, 150)
MOONLIGHT = (250, 236, 160)
EYE = (255, 250, 232)
POWER_UP = {"R": (214, 38, 40), "G": (24, 178, 80), "B": (46, 120, 230)}
HUD_INK = (40, 52, 44)
HUD_MOSS = (92, 116, 76)

FRAMES = 4  # every sequence: four cells in one row


def scale(rgb, k):
    return tuple(max(0, min(255, int(c * k))) for c in rgb)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def cell(image, col, size, shape, samples=3):
    """Paints cell `col` of a one-row sheet. shape(u, v) gets coordinates in
    -1..1 with v up and returns a colour or None; a pixel is kept whole when
    at least half of its samples are covered, so alpha stays hard."""
    x0 = col * size
    n = samples * samples
    for py in range(size):
        for px in range(size):
            covered = []
            for sy in range(samples):
                for sx in range(samples):
                    u = (px + (sx + 0.5) / samples) / size * 2 - 1
                    v = 1 - (py + (sy + 0.5) / samples) / size * 2
                    c = shape(u, v)
                    if c is not None:
                        covered.append(c)
            if len(covered) * 2 >= n:
                avg = tuple(sum(c[i] for c in covered) // len(covered) for i in range(3))
                image.put(x0 + px, py, avg + (255,))


def sheet(name, size, shapes):
    image = Image(size * len(shapes), size)
    for col, shape in enumerate(shapes):
        cell(image, col, size, shape)
    image.save_png(os.path.join(ART, name))


def outlined(inside, edge, body):
    """A body coloured by body(u, v) wherever inside(u, v) <= 1, ringed with
    ink where it lies between 1 and `edge`."""
    def shape(u, v):
        d = inside(u, v)
        if d <= 1.0:
            return body(u, v)
        if d <= edge:
            return INK
        return None
    return shape


# Appearing and dying: the same for every enemy, in its own colour.

def spawn_frames(colour, core):
    """Ink drops gathering into the enemy's shape: a ring of drops closing in
    and a growing core."""
    def frame(k):
        t = (k + 1) / FRAMES
        ring = 0.9 - 0.55 * t
        drop = 0.08 + 0.06 * t

        def shape(u, v):
            for i in range(6):
                a = i * math.pi / 3 + t
                if math.hypot(u - ring * math.cos(a), v - ring * math.sin(a)) < drop:
                    return colour if i % 2 else INK
            r = math.hypot(u, v)
            if r < core * t:
                return colour if r < core * t - 0.08 else INK
            return None
        return shape
    return [frame(k) for k in range(FRAMES)]


def death_frames(colour):
    """An ink burst: splashes flung outward, thinning to a few specks."""
    rng = random.Random(sum(colour))
    splashes = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0), rng.uniform(0.08, 0.16))
                for _ in range(11)]

    def frame(k):
        t = (k + 1) / FRAMES

        def shape(u, v):
            for a, reach, size in splashes:
                d = reach * (0.35 + 0.6 * t)
                s = size * (1.2 - 0.8 * t)
                if math.hypot(u - d * math.cos(a), v - d * math.sin(a)) < s:
                    return colour if a > math.pi else scale(colour, 0.6)
            r = math.hypot(u, v)
            if r < 0.45 * (1 - t) + 0.02:
                return INK if r > 0.3 * (1 - t) else colour
            return None
        return shape
    return [frame(k) for k in range(FRAMES)]


# The five enemies at rest (four idle frames each), facing down (v < 0).

def dart_frames():
    """Type 1, the chaser: a crimson arrowhead diving down, its tail flicking."""
    def frame(k):
        flick = 0.12 * math.sin(k * math.pi / 2)

        def inside(u, v):
            # A kite: point at the bottom, wide shoulders, notched tail.
            w = 0.62 * (v + 0.9) / 1.4 if v < 0.5 else 0.62 * (1.0 - v) / 0.5
            notch = abs(u - flick * (v - 0.4)) < 0.18 * (v - 0.55) / 0.45 and v > 0.55
            if v < -0.9 or v > 1.0 or w <= 0 or notch:
                return 9.0
            return abs(u) / w

        def body(u, v):
            if math.hypot(abs(u) - 0.17, v + 0.2) < 0.09:
                return EYE
            return CRIMSON if u < 0.1 else scale(CRIMSON, 0.72)
        return outlined(inside, 1.25, body)
    return [frame(k) for k in range(FRAMES)]


def moth_frames():
    """Type 2, the orbiter: a teal moth with round wings beating."""
    def frame(k):
        spread = 0.78 + 0.18 * math.cos(k * math.pi / 2)

        def shape(u, v):
            body = math.hypot(u / 0.22, (v + 0.05) / 0.7)
            if body <= 1.0:
                if v < -0.45 and abs(u) < 0.12:
                    return EYE
                return scale(TEAL, 0.7)
            if body <= 1.25:
                return INK
            for side in (-1, 1):
                wing = math.hypot((u - side * spread * 0.55) / (0.42 * spread), (v - 0.1) / 0.55)
                if wing <= 1.0:
                    spot = math.hypot(u - side * spread * 0.55, v - 0.2) < 0.13
                    return PAPER if spot else TEAL
                if wing <= 1.18:
                    return INK
            return None
        return shape
    return [frame(k) for k in range(FRAMES)]


def lantern_frames():
    """Type 3, the stepper: an amber square lantern with a pulsing heart."""
    def frame(k):
        glow = 0.22 + 0.1 * math.sin(k * math.pi / 2)

        def inside(u, v):
            return max(abs(u), abs(v)) / 0.72

        def body(u, v):
            if math.hypot(u, v + 0.05) < glow:
                return MOONLIGHT
            if abs(u) > 0.56 or abs(v) > 0.56:
                return scale(AMBER, 0.7)
            if v < -0.4 and abs(u) < 0.2:  # its lip faces down
                return INK
            return AMBER
        return outlined(inside, 1.2, body)
    return [frame(k) for k in range(FRAMES)]


def cluster_frames():
    """Type 4, the splitter: four violet blobs held together, swelling in turn."""
    def frame(k):
        def shape(u, v):
            for i in range(4):
                a = i * math.pi / 2 + math.pi / 4
                r = 0.3 + (0.05 if i == k else 0.0)
                cx, cy = 0.4 * math.cos(a), 0.4 * math.sin(a)
                d = math.hypot(u - cx, v - cy)
                if d < r:
                    if math.hypot(u - cx + 0.08, v - cy - 0.1) < 0.08:
                        return EYE
                    return VIOLET if d < r - 0.07 else INK
            if math.hypot(u, v) < 0.22:
                return scale(VIOLET, 0.55)
            return None
        return shape
    return [frame(k) for k in range(FRAMES)]


def moon_frames():
    """Type 5, the pouncer: a huge indigo moon with a pale crescent maw at
    the bottom and a ring of spines that turns."""
    def frame(k):
        turn = k * math.pi / 24

        def shape(u, v):
            r = math.hypot(u, v)
            a = math.atan2(v, u) + turn
            spine = 0.8 + 0.14 * max(0.0, math.cos(a * 9))
            if r < 0.72:
                crescent = math.hypot(u, v + 0.25) < 0.42 and math.hypot(u, v + 0.1) > 0.4
                if crescent and v < -0.2:
                    return MOONLIGHT
                if math.hypot(abs(u) - 0.26, v - 0.22) < 0.09:
                    return EYE
                return INDIGO if u + v < 0.3 else scale(INDIGO, 0.7)
            if r < 0.78:
                return INK
            if r < spine:
                return scale(INDIGO, 0.6)
            return None
        return shape
    return [frame(k) for k in range(FRAMES)]


def orb_frames(colour):
    """An item: a glowing bead of its colour, pulsing."""
    def frame(k):
        radius = 0.78 + 0.1 * math.sin(k * math.pi / 2)

        def shape(u, v):
            r = math.hypot(u, v)
            if r > radius:
                return None
            if r > radius - 0.16:
                return INK
            if math.hypot(u + 0.22, v - 0.22) < 0.18:
                return EYE
            return mix(colour, (255, 255, 255), 0.35) if r < 0.3 else colour
        return shape
    return [frame(k) for k in range(FRAMES)]


ENEMIES = [
    # sheet prefix, animation set, cell size, colour, idle frames
    ("Enemy", "Enemy", 64, CRIMSON, dart_frames),
    ("Enemy_2", "Enemy2", 64, TEAL, moth_frames),
    ("Enemy_3", "Enemy3", 64, AMBER, lantern_frames),
    ("Enemy_6", "Enemy6", 128, VIOLET, cluster_frames),
    ("Enemy_5", "Enemy5", 256, INDIGO, moon_frames),
]


def enemies():
    sets = []
    for prefix, set_name, size, colour, idle in ENEMIES:
        sheet(prefix + ".png", size, idle())
        sheet(prefix + "_Spawn.png", size, spawn_frames(colour, 0.7))
        sheet(prefix + "_Death.png", size, death_frames(colour))
        lines = [
            "%s 3" % set_name,
            "Default 1 600 4 %d %d 4 1 Assets/Art/%s.png" % (size, size, prefix),
            "Spawn 0 480 4 %d %d 4 1 Assets/Art/%s_Spawn.png" % (size, size, prefix),
            "Death 0 400 4 %d %d 4 1 Assets/Art/%s_Death.png" % (size, size, prefix),
        ]
        write(os.path.join(ANIMATIONS, set_name + ".txt"), "\n".join(lines) + "\n")
        sets.append(set_name + ".txt")
    return sets


def items():
    lines = ["Item 3"]
    for letter, sequence in (("R", "Red"), ("G", "Green"), ("B", "Blue")):
        sheet("Power-Up_%s.png" % letter, 32, orb_frames(POWER_UP[letter]))
        lines.append("%s 1 600 4 32 32 4 1 Assets/Art/Power-Up_%s.png" % (sequence, letter))
    write(os.path.join(ANIMATIONS, "Item.txt"), "\n".join(lines) + "\n")
    return ["Item.txt"]


def cursor():
    """An ink reticle whose hotspot is the texture's centre."""
    image = Image(64, 64)

    def shape(u, v):
        r = math.hypot(u, v)
        if r < 0.1:
            return INK
        if 0.55 < r < 0.72 and min(abs(u), abs(v)) > 0.12:
            return INK
        if (abs(u) < 0.06 and 0.3 < abs(v) < 0.95) or (abs(v) < 0.06 and 0.3 < abs(u) < 0.95):
            return INK
        return None
    cell(image, 0, 64, shape)
    image.save_png(os.path.join(ART, "Cursor.png"))


def hud_frame(multiplayer):
    """The arena (parchment) inside an inked frame, with a moss panel on the
    left for the leaf bar and a socket bottom right for the power-up icon."""
    image = paper(1024, 768, PAPER, 21, 7)
    rng = random.Random(22)
    # Faint fen grass across the parchment.
    for _ in range(90):
        x = rng.randint(180, 1000)
        y = rng.randint(30, 740)
        make_art.brush_stroke(image, x, y, x + rng.randint(-14, 14), y - rng.randint(12, 30), 1.2,
                              scale(PAPER, 0.9) + (255,), rng.randint(0, 1 << 20))
    image.fill_rect(0, 0, 160, 768, HUD_MOSS + (255,))
    for y in range(0, 768, 3):
        for x in range(0, 160):
            if rng.random() < 0.08:
                image.put(x, y, scale(HUD_MOSS, 0.85) + (255,))
    # The frame: a heavy border with a brushed inner line.
    for x0, y0, x1, y1 in ((0, 0, 1024, 14), (0, 754, 1024, 768), (0, 0, 14, 768),
                           (1010, 0, 1024, 768), (160, 0, 172, 768)):
        image.fill_rect(x0, y0, x1, y1, HUD_INK + (255,))
    make_art.brush_stroke(image, 24, 24, 1000, 24, 3, HUD_INK + (255,), 31)
    make_art.brush_stroke(image, 180, 744, 1000, 744, 3, HUD_INK + (255,), 32)
    # The icon socket at design (955, 72), and in network mode a second,
    # narrow panel for the other player's bar at (92, 100).
    image.ring(951, 694, 34, 42, HUD_INK + (255,))
    image.disc(951, 694, 33, scale(PAPER, 0.85) + (255,))
    if multiplayer:
        image.fill_rect(70, 530, 114, 768, HUD_INK + (255,))
        image.fill_rect(76, 536, 108, 768, scale(HUD_MOSS, 0.7) + (255,))
    return image


def game_over():
    make_art.GLYPHS.update({
        "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
        "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    })
    image = paper(1024, 768, (22, 24, 36), 41, 5)
    make_art.brush_stroke(image, 150, 300, 880, 280, 22, CRIMSON + (255,), 42)
    make_art.brush_stroke(image, 200, 480, 820, 500, 10, scale(PAPER, 0.8) + (255,), 43)
    make_art.text(image, "GAME OVER", 512, 384, 12, PAPER + (255,))
    image.save_png(os.path.join(ART, "UI_Game-Over.png"))


def save_jpeg(image, path):
    """Encodes with stb_image_write through the small tool beside this file."""
    compiler = shutil.which("c++") or shutil.which("g++")
    if not compiler:
        sys.exit("world_art.py needs a C++ compiler for the JPEG")
    with tempfile.TemporaryDirectory() as scratch:
        tool = os.path.join(scratch, "write_jpeg")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "write_jpeg.cpp")
        subprocess.run([compiler, "-O2", "-I/usr/include/stb", source, "-o", tool], check=True)
        rgb = bytearray()
        for i in range(0, len(image.pixels), 4):
            rgb += image.pixels[i:i + 3]
        raw = os.path.join(scratch, "frame.rgb")
        with open(raw, "wb") as f:
            f.write(rgb)
        subprocess.run([tool, raw, str(image.width), str(image.height), path, "92"], check=True)
    print("wrote", os.path.relpath(path, ROOT))


def lists(animation_sets):
    textures = []
    for prefix, _, _, _, _ in ENEMIES:
        textures += [prefix + ".png", prefix + "_Spawn.png", prefix + "_Death.png"]
    textures += ["Power-Up_R.png", "Power-Up_G.png", "Power-Up_B.png", "Cursor.png", "HUD.png",
                 "HUD-Multiplayer.jpg", "UI_Game-Over.png"]
    append_names(os.path.join(ROOT, "Assets", "Assets.txt"), textures)
    path = os.path.join(ROOT, "Assets", "Animations.txt")
    with open(path) as f:
        names = f.read().split()[1:]
    names += [n for n in animation_sets if n not in names]
    write(path, "%d\n%s\n" % (len(names), "\n".join(names)))


def append_names(path, names):
    with open(path) as f:
        present = f.read().split()
    missing = [n for n in names if n not in present]
    if missing:
        with open(path, "a") as f:
            f.write("\n".join(missing) + "\n")
        print("listed", len(missing), "names in", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    animation_sets = enemies() + items()
    cursor()
    hud_frame(False).save_png(os.path.join(ART, "HUD.png"))
    save_jpeg(hud_frame(True), os.path.join(ART, "HUD-Multiplayer.jpg"))
    game_over()
    lists(animation_sets)
