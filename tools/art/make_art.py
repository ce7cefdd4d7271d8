#!/usr/bin/env python3
"""Generates the start-up art, the fallback resources and the height map.

The splash screens and the menus come from tools/art/menu (lettered in the
game font). text_files() writes the asset lists afresh: run the menu tool
after it, which adds its own names back.

Run from anywhere: python3 tools/art/make_art.py. The output is committed;
run it again only after changing this file. Standard library only.

Every image has hard alpha (0, or 143 and above) so the renderer's alpha
test keeps or drops whole pixels. Sprite sheets are powers of two; the
full-screen images are 1024 x 768, the design size.
"""
import math
import os
import random
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "Assets", "Art")
ANIMATIONS = os.path.join(ROOT, "Assets", "Animations")
SHADERS = os.path.join(ROOT, "Graphics", "Shaders")

INK = (24, 30, 48)
PAPER = (236, 226, 200)
MAGENTA = (255, 0, 255)


class Image:
    def __init__(self, width, height, rgba=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(rgba) * (width * height))

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes(rgba)

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.pixels[i:i + 4])

    def fill_rect(self, x0, y0, x1, y1, rgba):
        row = bytes(rgba) * max(0, min(x1, self.width) - max(x0, 0))
        for y in range(max(y0, 0), min(y1, self.height)):
            i = (y * self.width + max(x0, 0)) * 4
            self.pixels[i:i + len(row)] = row

    def disc(self, cx, cy, r, rgba):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, rgba)

    def ring(self, cx, cy, r0, r1, rgba, a0=0.0, a1=2 * math.pi):
        for y in range(int(cy - r1), int(cy + r1) + 1):
            for x in range(int(cx - r1), int(cx + r1) + 1):
                d = math.hypot(x - cx, y - cy)
                if r0 <= d <= r1:
                    a = math.atan2(y - cy, x - cx) % (2 * math.pi)
                    if a0 <= a <= a1:
                        self.put(x, y, rgba)

    def save_png(self, path):
        raw = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            raw.append(0)
            raw += self.pixels[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
        write(path, data)

    def save_tga(self, path):
        # Uncompressed 32-bit, first row at the top (descriptor bit 5).
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0,
                             self.width, self.height, 32, 0x28)
        body = bytearray(len(self.pixels))
        body[0::4] = self.pixels[2::4]
        body[1::4] = self.pixels[1::4]
        body[2::4] = self.pixels[0::4]
        body[3::4] = self.pixels[3::4]
        write(path, header + bytes(body))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, (bytes, bytearray)) else "w"
    with open(path, mode) as f:
        f.write(data)
    print("wrote", os.path.relpath(path, ROOT))


# A 5 x 7 block font for the few words the images carry.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}


def text(image, words, cx, cy, scale, rgba):
    width = (len(words) * 6 - 1) * scale
    x0 = cx - width // 2
    y0 = cy - (7 * scale) // 2
    for n, ch in enumerate(words):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x = x0 + (n * 6 + col) * scale
                    y = y0 + row * scale
                    image.fill_rect(x, y, x + scale, y + scale, rgba)


def paper(width, height, base, seed, grain=10):
    rng = random.Random(seed)
    image = Image(width, height, base + (255,))
    for y in range(height):
        row = bytearray()
        for x in range(width):
            g = rng.randint(-grain, grain)
            row += bytes((max(0, min(255, base[0] + g)), max(0, min(255, base[1] + g)),
                          max(0, min(255, base[2] + g)), 255))
        image.pixels[y * width * 4:(y + 1) * width * 4] = row
    return image


def brush_stroke(image, x0, y0, x1, y1, r, rgba, seed):
    rng = random.Random(seed)
    steps = int(math.hypot(x1 - x0, y1 - y0) / 2) + 1
    for i in range(steps + 1):
        t = i / steps
        w = r * (0.4 + 0.6 * math.sin(math.pi * t))
        x = x0 + (x1 - x0) * t + rng.uniform(-1, 1)
        y = y0 + (y1 - y0) * t + rng.uniform(-1, 1)
        image.disc(x, y, w, rgba)


def default_texture():
    # Two 32 x 32 cells side by side (the fallback animation's two frames),
    # a magenta and black checker that no real art looks like.
    image = Image(64, 64, (0, 0, 0, 255))
    for y in range(64):
        for x in range(64):
            cell = x // 32
            on = ((x // 8) + (y // 8) + cell) % 2 == 0
            image.put(x, y, MAGENTA + (255,) if on else (0, 0, 0, 255))
    image.save_png(os.path.join(ART, "Default_Texture.png"))


def progress_images():
    # An ink drop that fills in quarter by quarter.
    for n in range(1, 5):
        image = Image(128, 128)
        image.ring(64, 64, 40, 52, PAPER + (255,))
        image.ring(64, 64, 44, 48, INK + (255,), 0.0, n * math.pi / 2)
        image.disc(64, 64, 10 + 5 * n, INK + (255,))
        image.save_png(os.path.join(ART, "Load%d.png" % n))


def loading_screen():
    image = paper(1024, 768, (40, 46, 70), 11, 6)
    brush_stroke(image, 120, 560, 900, 500, 14, PAPER + (255,), 3)
    brush_stroke(image, 200, 620, 820, 580, 8, (200, 60, 64, 255), 4)
    # Left of centre: the progress image is drawn over the right half.
    text(image, "LOADING", 330, 384, 9, PAPER + (255,))
    image.save_png(os.path.join(ART, "Screen_Loading.png"))


def transparent():
    Image(16, 16).save_png(os.path.join(ART, "alpha.png"))


def trail_brush():
    # White bristles along u (across the ribbon), torn at the edges; the
    # trail's vertex colours tint it.
    rng = random.Random(7)
    image = Image(64, 64)
    for x in range(64):
        edge = 4 + rng.randint(0, 4)
        if x < edge or x >= 64 - edge:
            continue
        shade = 255 - rng.randint(0, 40)
        for y in range(64):
            if rng.random() < 0.93:
                image.put(x, y, (shade, shade, shade, 160 + rng.randint(0, 95)))
    image.save_png(os.path.join(ART, "texture_brush.png"))


def icon():
    image = Image(32, 32)
    image.disc(16, 16, 14, INK + (255,))
    brush_stroke(image, 9, 24, 23, 7, 2.5, PAPER + (255,), 9)
    image.save_png(os.path.join(ART, "Quillfen_Icon.png"))


def height_map():
    # Smooth paper grain: value noise over two octaves, grey, opaque.
    rng = random.Random(5)
    size = 256
    layers = []
    for cells in (16, 64):
        grid = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]
        for row in grid:
            row[cells] = row[0]
        grid[cells] = grid[0]
        layers.append((cells, grid))
    image = Image(size, size)
    for y in range(size):
        for x in range(size):
            h = 0.0
            for weight, (cells, grid) in zip((0.7, 0.3), layers):
                fx = x * cells / size
                fy = y * cells / size
                ix, iy = int(fx), int(fy)
                tx, ty = fx - ix, fy - iy
                tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
                top = grid[iy][ix] * (1 - tx) + grid[iy][ix + 1] * tx
                bottom = grid[iy + 1][ix] * (1 - tx) + grid[iy + 1][ix + 1] * tx
                h += weight * (top * (1 - ty) + bottom * ty)
            v = int(96 + 64 * h)
            image.put(x, y, (v, v, v, 255))
    image.save_tga(os.path.join(SHADERS, "MyTest.tga"))


def text_files():
    # The fallback set: one looping sequence of the fallback texture's two cells.
    write(os.path.join(ANIMATIONS, "Default_Animation.txt"),
          "DefaultAnimation 1\n"
          "Default 1 400 2 32 32 2 1 Assets/Art/Default_Texture.png\n")
    write(os.path.join(ROOT, "Assets", "Assets.txt"),
          "Screen_Loading.png\nLoad1.png\nLoad2.png\nLoad3.png\nLoad4.png\n"
          "OstraSplash.png\nTeamSplash.png\ntexture_brush.png\n")
    write(os.path.join(ROOT, "Assets", "Animations.txt"), "1\nDefault_Animation.txt\n")


if __name__ == "__main__":
    default_texture()
    progress_images()
    loading_screen()
    transparent()
    trail_brush()
    icon()
    height_map()
    text_files()
