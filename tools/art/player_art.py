#!/usr/bin/env python3
"""Generates the player's art: its ten skins and death sheet, the four
bullets, the ten HUD power-up icons, the explosion sheet, the seventeen leaf
health-bar images and the blink image; and the two animation sets.

Run from anywhere: python3 tools/art/player_art.py. The output is committed;
run it again only after changing this file. Standard library only.

Hard alpha only (0 or 255), power-of-two sizes. The player faces down its
image (rotation 0 is a heading down the screen) and bullets point along +x.
A skin's two wing bands carry its slot colours; the wing on the player's
own left (image right) matches the left edge of its colour ribbon.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import ART, ANIMATIONS, INK, PAPER, ROOT, Image, write  # noqa: E402

# The power-up colours, as the colour ribbon paints them.
RED = (192, 31, 36)
GREEN = (17, 163, 74)
BLUE = (47, 162, 218)
EMPTY = (150, 142, 124)  # an empty slot: bare paper in shadow
ORANGE = (240, 138, 40)
FLASH = (255, 236, 170)
LEAF_DARK = (10, 104, 48)
BARK = (92, 64, 40)


def shade(rgb, k):
    return tuple(max(0, min(255, int(c * k))) for c in rgb)


def opaque(rgb):
    return tuple(rgb) + (255,)


def paint(image, x0, y0, x1, y1, fn):
    """Sets every pixel of the box whose centre fn maps to a colour."""
    for y in range(max(0, y0), min(image.height, y1)):
        for x in range(max(0, x0), min(image.width, x1)):
            c = fn(x + 0.5, y + 0.5)
            if c is not None:
                image.put(x, y, opaque(c))


def local(cx, cy, angle, scale):
    """Maps image pixels into a frame centred on (cx, cy), turned by angle
    (radians, counter-clockwise on screen) and shrunk by scale."""
    ca, sa = math.cos(angle), math.sin(angle)

    def to(x, y):
        dx, dy = x - cx, cy - y  # y up
        return (dx * ca + dy * sa) / scale, (-dx * sa + dy * ca) / scale
    return to


# Bullet shapes in a unit frame: u along the flight (+x), v across it, both
# in -1..1. Each returns a colour or None.

def dart(u, v):
    # A paper dart with an ink edge: a teardrop pointed at +u.
    half = 0.36 * (1 - u) ** 1.1 * (1 + u) ** 0.3 if -1 < u < 1 else 0
    if abs(v) > half:
        return None
    if abs(v) > half - 0.16 or u > 0.86 or u < -0.9:
        return INK
    return PAPER if v > -0.08 else shade(PAPER, 0.8)


def bomb(u, v):
    r = math.hypot(u + 0.1, v)
    if r <= 0.78:
        if r > 0.64:
            return INK
        if math.hypot(u - 0.18, v - 0.2) < 0.2:
            return FLASH  # the glint
        return RED if r < 0.44 else shade(RED, 0.62)
    # A short lit fuse trailing behind.
    if -1.0 < u < -0.8 and abs(v) < 0.1:
        return ORANGE
    return None


def leaf(u, v):
    half = 0.5 * math.sin(math.pi * (u + 1) / 2) ** 0.9 if -1 < u < 1 else 0
    if abs(v) > half:
        return None
    if abs(v) > half - 0.14:
        return INK
    if abs(v) < 0.06 and u < 0.8:
        return (190, 240, 200)  # the vein
    return GREEN if v > 0 else shade(GREEN, 0.75)


def streak(u, v):
    # A blue comet: round head at +u, tapering tail.
    head = math.hypot(u - 0.55, v)
    tail = abs(v) < 0.3 * (u + 1) / 1.55 and -1 < u < 0.55
    if head > 0.42 and not tail:
        return None
    edge = head > 0.3 and (not tail or abs(v) > 0.3 * (u + 1) / 1.55 - 0.1)
    if edge:
        return INK
    if head < 0.2 or abs(v) < 0.07:
        return (235, 250, 255)
    return BLUE


def bullet_image(shape):
    image = Image(32, 32)
    to = local(16, 16, 0.0, 15.0)
    paint(image, 0, 0, 32, 32, lambda x, y: shape(*to(x, y)))
    return image


# The player: a round ink bird seen from above, its quill nib forward
# (down the image), two wing bands for the two slots.

def player_shape(own_left, own_right, double, x, y):
    dx, dy = x - 32, y - 30
    r = math.hypot(dx, dy)
    # The quill nib points down the image, the way the player is heading.
    if r > 20 and 16 <= dy <= 33 and abs(dx) <= (33 - dy) * 0.45:
        return PAPER if abs(dx) < 0.9 and dy < 28 else INK
    if r > 24:
        return None
    if r > 21:
        if double and int((math.atan2(dy, dx) + math.pi) * 16 / math.pi) % 2 == 0:
            return shade(own_left if dx > 0 else own_right, 0.7)
        return INK
    if r > 11:
        band = own_left if dx > 0 else own_right
        if abs(dx) < 1.5:
            return INK  # the spine between the wings
        feather = int(math.atan2(dy, dx) * 24 / math.pi) % 2 == 0
        return band if feather else shade(band, 0.8)
    if r > 9:
        return INK
    # Head with two eyes looking forward.
    if math.hypot(abs(dx) - 4.2, dy - 3.8) < 1.9:
        return INK
    return PAPER


def skin_image(own_left, own_right, double):
    image = Image(64, 64)
    paint(image, 0, 0, 64, 64, lambda x, y: player_shape(own_left, own_right, double, x, y))
    return image


# Slot pairs by texture: (own-left wing, own-right wing, double).
SKINS = {
    "Player_Default.png": (EMPTY, EMPTY, False),
    "Player_R0.png": (EMPTY, RED, False),
    "Player_G0.png": (EMPTY, GREEN, False),
    "Player_B0.png": (EMPTY, BLUE, False),
    "Player_RR.png": (RED, RED, True),
    "Player_GG.png": (GREEN, GREEN, True),
    "Player_BB.png": (BLUE, BLUE, True),
    "Player_GR.png": (GREEN, RED, False),
    "Player_RB.png": (BLUE, RED, False),
    "Player_GB.png": (GREEN, BLUE, False),
}


def death_sheet():
    # Eight 64-pixel frames: the bird flashes, cracks and bursts into ink,
    # leaving a blot and its quill.
    image = Image(512, 64)
    rng = random.Random(31)
    drops = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0), rng.uniform(1.5, 3.5))
             for _ in range(14)]
    for f in range(8):
        ox = 64 * f
        t = f / 7.0

        def frame(x, y, f=f, t=t, ox=ox):
            dx, dy = x - ox - 32, y - 30
            r = math.hypot(dx, dy)
            if f < 2:
                body = player_shape(FLASH if f == 0 else EMPTY, FLASH if f == 0 else EMPTY,
                                    False, x - ox, y)
                if body is not None and f == 1 and abs(dx + dy * 0.4) < 1.2 and r < 22:
                    return INK  # the crack
                return body
            if f >= 5 and abs(dy - 0.5 * dx - 2) < 1.1 and -12 < dx < 14:
                return PAPER  # the quill left lying
            blot = 8 + 12 * math.sin(t * math.pi)
            a = math.atan2(dy, dx)
            wobble = 1 + 0.12 * math.sin(3 * a + f) + 0.1 * math.sin(7 * a + 2 * f)
            if r < blot * wobble:
                return INK if r > blot * wobble - 3 or f > 4 else shade(INK, 1.6)
            for a, k, s in drops:
                dist = (14 + 18 * t) * k + 4
                px, py = math.cos(a) * dist, math.sin(a) * dist
                if math.hypot(dx - px, dy - py) < s * (1.2 - 0.5 * t):
                    return INK if f > 4 else RED
            return None
        paint(image, ox, 0, ox + 64, 64, frame)
    return image


# The explosion sheet: 128-pixel cells on 1024 x 1024. "Deafult" runs along
# the top row, "Explosion2" down the left column and "Explosion3" along the
# top row and then the second; all three share the flash in the corner, and
# the second row's first cell (a small ring) is both "Explosion2"'s second
# frame and "Explosion3"'s ninth.

CELL = 128


def flash_cell(x, y):
    r = math.hypot(x - 64, y - 64)
    if r < 14:
        return (255, 255, 240)
    if r < 22:
        return FLASH
    if r < 26:
        return ORANGE
    # Eight short rays.
    a = math.atan2(y - 64, x - 64)
    if r < 40 and abs(math.sin(4 * a)) < 0.12:
        return FLASH
    return None


def splash_cell(k, seed):
    # Frame k (1 to 7) of an ink splash: a ragged blob that swells and
    # darkens, flinging droplets that thin out.
    rng = random.Random(seed)
    lobes = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    drops = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.6, 1.0)) for _ in range(18)]
    t = k / 7.0
    radius = 24 + 22 * math.sin(t * math.pi * 0.75)
    hole = 0 if k < 4 else (k - 3) * 9

    def cell(x, y):
        dx, dy = x - 64, y - 64
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        edge = radius * (1 + 0.16 * sum(math.sin(3 * a + p) for p in lobes) / 3)
        if hole <= r < edge:
            inner = r / edge
            if k <= 2:
                return FLASH if inner < 0.45 else (ORANGE if inner < 0.8 else RED)
            if k <= 4:
                return ORANGE if inner < 0.35 - hole / 200 else (RED if inner < 0.8 else INK)
            return RED if inner > 0.86 else INK
        for da, dk in drops:
            dist = (20 + 44 * t) * dk + 10
            if dist > 60:
                continue
            size = 5.5 * (1 - 0.55 * t) * dk
            if math.hypot(dx - math.cos(da) * dist, dy - math.sin(da) * dist) < size:
                return INK if k > 3 else RED
        return None
    return cell


def ring_cell(k):
    # Frame k (1 to 7) of a ring burst: petals of flame on a swelling ring.
    t = (k - 1) / 6.0
    mid = 18 + 36 * t
    width = 9 - 5 * t

    def cell(x, y):
        dx, dy = x - 64, y - 64
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        petal = width * (1 + 0.45 * math.cos(8 * a + t * 2))
        if abs(r - mid) < petal:
            inner = abs(r - mid) / petal
            if k >= 6:
                return INK if inner > 0.4 else RED
            return FLASH if inner < 0.3 else (ORANGE if inner < 0.65 else RED)
        if k <= 3 and r < 8 - 2 * k:
            return FLASH
        return None
    return cell


def spark_cell(k):
    # Frame k (1 to 7) of the second row: sparks flung off the ring, cooling.
    rng = random.Random(70 + k)
    sparks = [(i * 2 * math.pi / 12 + rng.uniform(-0.15, 0.15)) for i in range(12)]
    t = k / 7.0
    reach = 30 + 28 * t

    def cell(x, y):
        dx, dy = x - 64, y - 64
        for a in sparks:
            px, py = math.cos(a) * reach, math.sin(a) * reach
            along = (dx * math.cos(a) + dy * math.sin(a))
            across = abs(-dx * math.sin(a) + dy * math.cos(a))
            tail = 14 * (1 - t) + 4
            if reach - tail < along < reach and across < 2.6 * (1 - 0.5 * t) + 0.6:
                return FLASH if t < 0.4 else (ORANGE if t < 0.75 else RED)
            if math.hypot(dx - px, dy - py) < 3.4 * (1 - 0.4 * t):
                return RED if t < 0.7 else INK
        r = math.hypot(dx, dy)
        if k < 4 and abs(r - 20 - 6 * k) < 2:
            return INK
        return None
    return cell


def explosion_sheet():
    image = Image(1024, 1024)
    cells = {(0, 0): flash_cell}
    for k in range(1, 8):
        cells[(k, 0)] = splash_cell(k, 40 + k)   # "Deafult" and "Explosion3"
        cells[(0, k)] = ring_cell(k)             # "Explosion2"
    for k in range(1, 8):
        cells[(k, 1)] = spark_cell(k)            # the rest of "Explosion3"
    for (col, row), fn in cells.items():
        ox, oy = col * CELL, row * CELL
        paint(image, ox, oy, ox + CELL, oy + CELL,
              lambda x, y, fn=fn, ox=ox, oy=oy: fn(x - ox, y - oy))
    return image


# HUD icons: 64 x 64 paper discs showing what the slots fire.

def icon_image(glyphs):
    image = Image(64, 64)

    def base(x, y):
        r = math.hypot(x - 32, y - 32)
        if r > 30:
            return None
        if r > 27:
            return INK
        return PAPER
    paint(image, 0, 0, 64, 64, base)
    for shape, cx, cy, degrees, scale in glyphs:
        to = local(cx, cy, math.radians(degrees), scale)
        r = int(scale * 1.5) + 2
        paint(image, int(cx) - r, int(cy) - r, int(cx) + r, int(cy) + r,
              lambda x, y, shape=shape, to=to: shape(*to(x, y)))
    return image


def fan(shape, count, spread, scale, cx=32, cy=34):
    out = []
    for i in range(count):
        a = 90 - spread / 2 + spread * i / max(1, count - 1) if count > 1 else 90
        rad = math.radians(a)
        out.append((shape, cx + math.cos(rad) * 9, cy - math.sin(rad) * 9, a, scale))
    return out


ICONS = {
    "icon_default.png": [(dart, 32, 32, 45, 16)],
    "icon_bomb.png": [(bomb, 32, 32, 45, 15)],
    "icon_bomb_x2.png": [(bomb, 23, 38, 45, 11), (bomb, 41, 26, 45, 11)],
    "icon_spread.png": fan(leaf, 3, 70, 11),
    "icon_spread_x2.png": fan(leaf, 6, 140, 9, cy=38),
    "icon_laser.png": [(streak, 32, 24, 0, 13), (streak, 32, 40, 0, 13)],
    "icon_laser_x2.png": [(streak, 32, 16 + 10.6 * i, 0, 10) for i in range(4)],
    "icon_spread_bomb.png": [(bomb, 26, 38, 45, 11)] + fan(leaf, 3, 70, 8, cx=38, cy=26),
    "icon_laser_bomb.png": [(bomb, 24, 40, 45, 11), (streak, 38, 22, 0, 11),
                            (streak, 42, 34, 0, 9)],
    "icon_spread_laser.png": [(leaf, 22, 24, 45, 10), (leaf, 26, 42, 0, 10),
                              (streak, 42, 30, 90, 11)],
}


# The leaf bar: a branch up the middle of a 128 x 1024 image with sixteen
# leaves, image N showing the lowest N. The bar is placed so that only rows
# 170 to 925 of the image reach the screen.

LEAF_ROWS = [905 - k * 46 for k in range(16)]


def leaves_image(n):
    image = Image(128, 1024)
    rng = random.Random(90)

    def branch(x, y):
        sway = 6 * math.sin(y / 90.0)
        half = 7 - (925 - y) / 180
        if 180 <= y <= 925 and abs(x - 64 - sway) < half:
            return BARK if abs(x - 64 - sway) < half - 2 else INK
        return None
    paint(image, 40, 170, 90, 930, branch)
    for k, row in enumerate(LEAF_ROWS):
        side = 1 if k % 2 == 0 else -1
        sway = 6 * math.sin(row / 90.0)
        cx = 64 + sway + side * 34
        cy = row - 10
        angle = math.radians(20 if side > 0 else 160) + rng.uniform(-0.1, 0.1)
        if k < n:
            to = local(cx, cy, angle, 32)

            def green_leaf(x, y, to=to):
                c = leaf(*to(x, y))
                if c == GREEN:
                    return (46, 170, 84)
                if c == shade(GREEN, 0.75):
                    return LEAF_DARK
                return c
            paint(image, int(cx) - 36, int(cy) - 36, int(cx) + 36, int(cy) + 36, green_leaf)
        else:
            # A bare bud where the leaf fell.
            bx = 64 + sway + side * 8
            paint(image, int(bx) - 6, row - 6, int(bx) + 6, row + 6,
                  lambda x, y, bx=bx, row=row: BARK if math.hypot(x - bx, y - row) < 4.5 else None)
    return image


ANIMATION_SETS = {
    # "Poop" first: it is the set's default, and the scene pass draws a
    # sprite in "Poop" as its own texture, whole.
    "Player.txt": ("Player 2\n"
                   "Poop 0 1000 1 64 64 1 1 Assets/Art/Player_Default.png\n"
                   "Death 0 640 8 64 64 8 1 Assets/Art/Player_Death.png\n"),
    "Explosion.txt": ("Explosion 3\n"
                      "Deafult 0 1000 8 128 128 8 1 Assets/Art/Animation_Explosion_Standard.png\n"
                      "Explosion2 0 1200 8 128 128 1 1 Assets/Art/Animation_Explosion_Standard.png\n"
                      "Explosion3 0 1400 16 128 128 8 1 Assets/Art/Animation_Explosion_Standard.png\n"),
}


def add_to_lists(textures, animation_sets):
    # Other generators list their own names in the same files: add ours,
    # keep theirs, and keep the animation list's count right.
    assets = os.path.join(ROOT, "Assets", "Assets.txt")
    with open(assets) as f:
        names = f.read().split()
    names += [t for t in textures if t not in names]
    write(assets, "\n".join(names) + "\n")

    animations = os.path.join(ROOT, "Assets", "Animations.txt")
    with open(animations) as f:
        tokens = f.read().split()
    count, sets = int(tokens[0]), tokens[1:]
    sets = sets[:count] + [s for s in animation_sets if s not in sets[:count]]
    write(animations, "%d\n%s\n" % (len(sets), "\n".join(sets)))


def main():
    textures = []

    def save(image, name):
        image.save_png(os.path.join(ART, name))
        textures.append(name)

    for name, (own_left, own_right, double) in SKINS.items():
        save(skin_image(own_left, own_right, double), name)
    save(death_sheet(), "Player_Death.png")
    for name, shape in (("Bullet_Default.png", dart), ("Bullet_Bomb.png", bomb),
                        ("Bullet_Spread.png", leaf), ("Bullet_Wave.png", streak)):
        save(bullet_image(shape), name)
    for name, glyphs in ICONS.items():
        save(icon_image(glyphs), name)
    save(explosion_sheet(), "Animation_Explosion_Standard.png")
    for n in range(17):
        save(leaves_image(n), "HUD_leaves_%d.png" % n)
    # The blink shows nothing for a frame: a fully transparent image.
    save(Image(16, 16), "Alpha.png")
    for name, text in ANIMATION_SETS.items():
        write(os.path.join(ANIMATIONS, name), text)
    add_to_lists(textures, list(ANIMATION_SETS))


if __name__ == "__main__":
    main()
