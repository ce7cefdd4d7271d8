#!/usr/bin/env python3
"""Makes Quillfen's sound banks and their media.

Everything is synthesised here (Python standard library only), written as
16-bit mono WAV, encoded to Ogg Vorbis with oggenc (vorbis-tools), and
described by the two bank files the game loads. Run from anywhere:

    python3 tools/audio/make_audio.py

The output (Assets/Audio/quillfen/GeneratedSoundBanks/Windows/) is committed.
Noise is seeded, and oggenc is given a fixed stream serial, so runs repeat.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 32000
TEMPO = 480  # sixteenths a minute: 120 quarter notes
BEATS_PER_BAR = 16
BEAT = RATE * 60 // TEMPO  # 4000 samples
BARS = 4
LOOP = BEAT * BEATS_PER_BAR * BARS

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "Assets", "Audio", "quillfen", "GeneratedSoundBanks", "Windows")

TAU = 2.0 * math.pi
rng = random.Random(1729)


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, sound, at, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(sound):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def normalise(buf, peak):
    top = max(abs(v) for v in buf) or 1.0
    return [v * peak / top for v in buf]


def fade_edges(buf, fade_in=0.001, fade_out=0.01):
    a = max(1, int(fade_in * RATE))
    b = max(1, int(fade_out * RATE))
    for i in range(min(a, len(buf))):
        buf[i] *= i / a
    for i in range(min(b, len(buf))):
        buf[-1 - i] *= i / b
    return buf


class Biquad:
    """RBJ cookbook filters."""

    def __init__(self, kind, freq, q=0.707):
        w = TAU * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        if kind == "lowpass":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
        elif kind == "highpass":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
        else:  # bandpass, 0 dB peak
            b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * c, 1 - alpha]
        self.b = [x / a[0] for x in b]
        self.a = [a[1] / a[0], a[2] / a[0]]

    def run(self, xs):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = []
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        return out


def noise(seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def envelope_exp(n, decay, attack=0.002):
    a = max(1, int(attack * RATE))
    return [(min(1.0, i / a)) * math.exp(-i / (decay * RATE)) for i in range(n)]


# ---- instruments -------------------------------------------------------


def pluck(freq, seconds, bright=1.0, decay=0.6, harmonics=8, bend=None):
    """A plucked string by partials: upper ones die faster. bend = (start s,
    end s, ratio) glides the pitch like a koto player pressing the string."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = [0.0] * (harmonics + 1)
    for i in range(n):
        t = i / RATE
        f = freq
        if bend is not None:
            b0, b1, ratio = bend
            if t > b0:
                f *= ratio ** min(1.0, (t - b0) / (b1 - b0))
        v = 0.0
        for k in range(1, harmonics + 1):
            if f * k >= RATE / 2:
                break
            phase[k] += TAU * f * k / RATE
            amp = (bright ** (k - 1)) / (k ** 1.1)
            v += amp * math.exp(-t * (1.0 + 0.7 * k) / decay) * math.sin(phase[k])
        out[i] = v
    attack = int(0.004 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    # The pick's scrape.
    scrape = Biquad("bandpass", min(6000.0, freq * 6), 1.5).run(noise(0.012))
    mix_into(out, [v * (1 - j / len(scrape)) for j, v in enumerate(scrape)], 0, 0.25)
    return out


def woodblock():
    n = int(0.12 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        drop = 1.0 - 0.04 * min(1.0, t / 0.03)
        v = math.sin(TAU * 1180 * drop * t) * math.exp(-t / 0.025)
        v += 0.5 * math.sin(TAU * 2010 * drop * t) * math.exp(-t / 0.012)
        out.append(v)
    click = Biquad("highpass", 3000).run(noise(0.003))
    mix_into(out, click, 0, 0.4)
    return fade_edges(out, 0.0005, 0.02)


def clap():
    out = silence(0.22)
    band = Biquad("bandpass", 1300, 0.9)
    for k, at in enumerate((0.0, 0.009, 0.019)):
        burst = band.run(noise(0.012))
        burst = [v * math.exp(-j / (0.003 * RATE)) for j, v in enumerate(burst)]
        mix_into(out, burst, int(at * RATE), 0.9 - 0.15 * k)
    tail = Biquad("bandpass", 1100, 0.7).run(noise(0.2))
    tail = [v * math.exp(-j / (0.045 * RATE)) for j, v in enumerate(tail)]
    mix_into(out, tail, int(0.026 * RATE), 0.8)
    return fade_edges(out, 0.0005, 0.03)


def flute_note(freq, seconds, prev=None, glide=0.05):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    breath = Biquad("bandpass", freq * 2, 1.0).run(noise(seconds))
    for i in range(n):
        t = i / RATE
        f = freq
        if prev is not None and t < glide:
            f = prev + (freq - prev) * (t / glide)
        f *= 1.0 + 0.006 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.2)
        phase += TAU * f / RATE
        v = math.sin(phase) + 0.22 * math.sin(2 * phase) + 0.07 * math.sin(3 * phase)
        out.append(v + 0.12 * breath[i])
    return out


def flute():
    a = flute_note(hz(81), 0.22)  # A5
    b = flute_note(hz(86), 0.55, prev=hz(81))  # D6
    out = a + b
    n = len(out)
    att, rel = int(0.05 * RATE), int(0.18 * RATE)
    for i in range(n):
        e = min(1.0, i / att) * min(1.0, (n - i) / rel)
        out[i] *= e
    return out


def ui_hover():
    n = int(0.09 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, t / 0.003) * math.exp(-t / 0.022)
        out.append(e * (math.sin(TAU * hz(88) * t) + 0.25 * math.sin(TAU * hz(100) * t)))
    return fade_edges(out, 0.0005, 0.01)


def gong():
    seconds = 3.6
    n = int(seconds * RATE)
    base = hz(38)  # D2
    partials = [(1.0, 1.0, 2.6), (1.51, 0.7, 2.2), (2.01, 0.55, 1.9), (2.44, 0.5, 1.5),
                (2.95, 0.35, 1.2), (3.57, 0.3, 1.0), (4.13, 0.22, 0.8), (5.21, 0.15, 0.6),
                (6.3, 0.1, 0.45)]
    out = [0.0] * n
    for ratio, amp, decay in partials:
        f = base * ratio
        detune = f * 1.0015
        swell = 0.05 + 0.05 * ratio  # higher partials bloom a little later
        for i in range(n):
            t = i / RATE
            e = amp * (1.0 - math.exp(-t / swell)) * math.exp(-t / decay)
            out[i] += e * (math.sin(TAU * f * t) + 0.6 * math.sin(TAU * detune * t + 1.0))
    thump = [math.sin(TAU * 62 * i / RATE) * math.exp(-i / (0.08 * RATE)) for i in range(int(0.3 * RATE))]
    mix_into(out, thump, 0, 1.2)
    return fade_edges(out, 0.001, 0.4)


def ink_burst():
    seconds = 0.65
    out = silence(seconds)
    # The burst: a low, wet bloop...
    phase = 0.0
    bloop = []
    for i in range(int(0.22 * RATE)):
        t = i / RATE
        f = 90 + 330 * math.exp(-t / 0.04)
        phase += TAU * f / RATE
        bloop.append(math.sin(phase) * math.exp(-t / 0.07))
    mix_into(out, bloop, 0, 1.0)
    # ...a soft splash...
    splash = Biquad("lowpass", 1800).run(noise(seconds))
    splash = [v * min(1.0, j / (0.004 * RATE)) * math.exp(-j / (0.12 * RATE)) for j, v in enumerate(splash)]
    mix_into(out, splash, 0, 0.9)
    # ...and droplets landing.
    for _ in range(5):
        at = int(rng.uniform(0.06, 0.4) * RATE)
        f0 = rng.uniform(900, 1700)
        drop = []
        ph = 0.0
        for i in range(int(0.05 * RATE)):
            t = i / RATE
            ph += TAU * f0 * (1.0 + 0.8 * t / 0.05) / RATE
            drop.append(math.sin(ph) * math.exp(-t / 0.012))
        mix_into(out, drop, at, 0.22)
    return fade_edges(out, 0.0005, 0.1)


def harp():
    notes = [62, 65, 67, 69, 72, 74, 77]  # D minor pentatonic, rising
    out = silence(1.9)
    for k, m in enumerate(notes):
        mix_into(out, pluck(hz(m), 1.5, bright=0.55, decay=0.9, harmonics=6), int(k * 0.045 * RATE),
                 0.8 if k < len(notes) - 1 else 1.0)
    return fade_edges(out, 0.001, 0.3)


def moon():
    seconds = 1.7
    n = int(seconds * RATE)
    out = [0.0] * n
    chord = [(hz(74), 0.5), (hz(81), 0.4), (hz(86), 0.3), (hz(86) * 1.004, 0.2)]
    for i in range(n):
        t = i / RATE
        e = min(1.0, t / 0.18) * math.exp(-t / 0.7)
        shimmer = 1.0 + 0.25 * math.sin(TAU * 6.0 * t)
        v = sum(a * math.sin(TAU * f * t) for f, a in chord)
        out[i] = e * shimmer * v
    # A glassy bell on top (two-operator FM).
    for i in range(int(1.2 * RATE)):
        t = i / RATE
        mod = 2.0 * math.exp(-t / 0.25) * math.sin(TAU * hz(93) * 3.5 * t)
        out[i] += 0.45 * math.exp(-t / 0.35) * math.sin(TAU * hz(93) * t + mod)
    return fade_edges(out, 0.002, 0.3)


def square_blip(freq, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        k = 1
        while freq * k < RATE / 2.5:
            v += math.sin(TAU * freq * k * t) / k
            k += 2
        out.append(v * math.exp(-t / 0.06))
    return out


def square():
    out = silence(0.24)
    mix_into(out, square_blip(hz(74), 0.08), 0, 1.0)
    mix_into(out, square_blip(hz(81), 0.16), int(0.075 * RATE), 1.0)
    out = Biquad("lowpass", 5000).run(out)
    return fade_edges(out, 0.0005, 0.03)


def koto_cue():
    out = pluck(hz(67), 1.0, bright=0.7, decay=0.5, bend=(0.09, 0.2, 2 ** (2 / 12)))  # G4 up to A4
    return fade_edges(out, 0.001, 0.2)


def koto_banner():
    out = silence(2.0)
    notes = [(74, 0.0), (72, 0.07), (69, 0.14), (67, 0.21), (69, 0.35), (74, 0.5)]
    for k, (m, at) in enumerate(notes):
        last = k == len(notes) - 1
        mix_into(out, pluck(hz(m), 1.5 if last else 0.8, bright=0.7, decay=0.8 if last else 0.35),
                 int(at * RATE), 1.0 if last else 0.7)
    return fade_edges(out, 0.001, 0.3)


# ---- music -------------------------------------------------------------


def taiko():
    n = int(0.35 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 48 + 70 * math.exp(-t / 0.03)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.12))
    skin = Biquad("lowpass", 700).run(noise(0.02))
    mix_into(out, [v * (1 - j / len(skin)) for j, v in enumerate(skin)], 0, 0.3)
    return out


def rim():
    out = Biquad("bandpass", 2400, 2.0).run(noise(0.05))
    out = [v * math.exp(-j / (0.008 * RATE)) for j, v in enumerate(out)]
    tone = [math.sin(TAU * 820 * j / RATE) * math.exp(-j / (0.015 * RATE)) for j in range(int(0.05 * RATE))]
    mix_into(out, tone, 0, 0.5)
    return out


def shaker(level):
    out = Biquad("highpass", 6000).run(noise(0.035))
    return [level * v * min(1.0, j / (0.004 * RATE)) * math.exp(-j / (0.01 * RATE)) for j, v in enumerate(out)]


def pad_note(freq, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, t / 0.35) * min(1.0, (n - i) / (0.4 * RATE))
        v = math.sin(TAU * freq * t) + 0.5 * math.sin(TAU * freq * 1.003 * t + 0.5)
        v += 0.2 * math.sin(TAU * freq * 2 * t)
        out.append(e * v)
    return out


def bass_note(freq, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, t / 0.004) * math.exp(-t / 0.35) * min(1.0, (n - i) / (0.02 * RATE))
        out.append(e * (math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * 2 * freq * t)))
    return out


CHORDS = [  # (bass midi, pad midis) per bar: Dm7, Bbmaj7, C, Am7
    (38, [50, 53, 57, 60]),
    (34, [46, 50, 53, 57]),
    (36, [48, 52, 55, 60]),
    (33, [45, 48, 52, 55]),
]

MELODY = [  # (bar, sixteenth, length in sixteenths, midi)
    (0, 0, 2, 69), (0, 2, 2, 72), (0, 4, 3, 74), (0, 7, 1, 72), (0, 8, 2, 69), (0, 10, 2, 67), (0, 12, 4, 69),
    (1, 0, 2, 65), (1, 2, 2, 67), (1, 4, 2, 69), (1, 6, 2, 72), (1, 8, 4, 74), (1, 12, 2, 72), (1, 14, 2, 69),
    (2, 0, 3, 67), (2, 3, 1, 69), (2, 4, 2, 72), (2, 6, 2, 74), (2, 8, 2, 72), (2, 10, 2, 74), (2, 12, 4, 79),
    (3, 0, 2, 77), (3, 2, 2, 74), (3, 4, 2, 72), (3, 6, 2, 69), (3, 8, 2, 67), (3, 10, 6, 69),
]


def at(bar, sixteenth):
    return (bar * BEATS_PER_BAR + sixteenth) * BEAT


def battle():
    buf = [0.0] * LOOP
    drum = taiko()
    click = rim()
    for bar in range(BARS):
        kicks = [0, 3, 8, 10] if bar < BARS - 1 else [0, 3, 8, 10, 12, 14]
        for s in kicks:
            mix_into(buf, drum, at(bar, s), 0.9, wrap=True)
        for s in (4, 12):
            mix_into(buf, click, at(bar, s), 0.35, wrap=True)
        for s in range(BEATS_PER_BAR):
            mix_into(buf, shaker(0.16 if s % 2 else 0.08), at(bar, s), 1.0, wrap=True)
        root, pad = CHORDS[bar]
        for s, octave in ((0, 0), (3, 0), (6, 12), (8, 0), (11, 0), (14, 12)):
            mix_into(buf, bass_note(hz(root + octave), 0.3), at(bar, s), 0.45, wrap=True)
        for m in pad:
            mix_into(buf, pad_note(hz(m), 2.0), at(bar, 0), 0.05, wrap=True)
    for bar, s, length, m in MELODY:
        mix_into(buf, pluck(hz(m), length * BEAT / RATE + 0.4, bright=0.65, decay=0.45), at(bar, s), 0.32,
                 wrap=True)
    return normalise(buf, 0.7)


def calm():
    buf = [0.0] * LOOP
    for bar in range(BARS):
        root, pad = CHORDS[bar]
        for m in pad:
            mix_into(buf, pad_note(hz(m), 2.1), at(bar, 0), 0.08, wrap=True)
        mix_into(buf, pad_note(hz(root + 12), 2.1), at(bar, 0), 0.1, wrap=True)
        arpeggio = [pad[0] + 12, pad[1] + 12, pad[2] + 12, pad[3] + 12]
        for s in range(0, BEATS_PER_BAR, 2):
            m = arpeggio[(s // 2) % 4]
            mix_into(buf, pluck(hz(m), 0.6, bright=0.5, decay=0.4, harmonics=5), at(bar, s),
                     0.16 if s % 4 == 0 else 0.11, wrap=True)
        for s in range(BEATS_PER_BAR):
            mix_into(buf, shaker(0.06 if s % 2 else 0.03), at(bar, s), 1.0, wrap=True)
    return normalise(buf, 0.55)


def lament():
    buf = [0.0] * LOOP
    for bar in range(BARS):
        root = [38, 34, 36, 38][bar]
        mix_into(buf, pad_note(hz(root + 12), 2.1), at(bar, 0), 0.18, wrap=True)
        mix_into(buf, pad_note(hz(root + 19), 2.1), at(bar, 0), 0.08, wrap=True)
        for s in (0, 6):  # a slow heartbeat
            mix_into(buf, taiko(), at(bar, s), 0.25 if s == 0 else 0.15, wrap=True)
        for s, m in ((0, 74), (8, 72)) if bar % 2 == 0 else ((0, 69), (8, 65)):
            mix_into(buf, pluck(hz(m), 1.2, bright=0.5, decay=0.7), at(bar, s), 0.22, wrap=True)
        for s in range(BEATS_PER_BAR):
            mix_into(buf, shaker(0.03), at(bar, s), 1.0, wrap=True)
    return normalise(buf, 0.5)


# ---- output ------------------------------------------------------------

SOUNDS = {  # media name -> (maker, peak)
    "woodblock": (woodblock, 0.9),
    "koto_cue": (koto_cue, 0.9),
    "koto_banner": (koto_banner, 0.9),
    "clap": (clap, 0.9),
    "flute": (flute, 0.8),
    "ui_hover": (ui_hover, 0.7),
    "gong": (gong, 0.95),
    "ink_burst": (ink_burst, 0.9),
    "harp": (harp, 0.85),
    "moon": (moon, 0.8),
    "square": (square, 0.7),
    "music_battle": (battle, None),
    "music_calm": (calm, None),
    "music_lament": (lament, None),
}

# (event id, name, action element)
EVENTS = [
    (0xDEBE5002, "MusicStart", '<PlayMusic music="theme" volume="0.8"/>'),
    (0x85D0E20C, "MusicStop", "<Stop/>"),
    (0xA89F763A, "Pause", "<Pause/>"),
    (0x65631B16, "Resume", "<Resume/>"),
    (0x1390DECF, "Mute", "<Mute/>"),
    (0x1E2E23B4, "Unmute", "<Unmute/>"),
    (0xF29A2210, "Shot", '<Play media="woodblock" volume="0.35"/>'),
    (0x22E45862, "EnemyCue1", '<Play media="koto_cue" volume="0.45"/>'),
    (0x3B5CBBAB, "WaveBanner", '<Play media="koto_banner" volume="0.65"/>'),
    (0xE1A595D8, "Clap", '<Play media="clap" volume="0.5"/>'),
    (0x62941360, "EnemyCue2", '<Play media="flute" volume="0.35"/>'),
    (0x7F7FE312, "MenuHover", '<Play media="ui_hover" volume="0.4"/>'),
    (0x0A01A9F9, "DeathGong", '<Play media="gong" volume="0.9"/>'),
    (0xEB5FD147, "BombBurst", '<Play media="ink_burst" volume="0.6"/>'),
    (0x98439E39, "EnemyCue4", '<Play media="harp" volume="0.5"/>'),
    (0x5D03C5CF, "EnemyCue5", '<Play media="moon" volume="0.5"/>'),
    (0x2DAB728D, "EnemyCue3", '<Play media="square" volume="0.3"/>'),
]

STATE_GROUP = 0xA5DCD485
STATES = [(0x6E6F9C21, "playing"), (0x73B15E72, "waveclear"), (0xF7DA68A5, "death"), (0x9B6C25F0, "menu")]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in samples:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
        w.writeframes(bytes(frames))


def encode(name, samples, workdir):
    wav = os.path.join(workdir, name + ".wav")
    write_wav(wav, samples)
    ogg = os.path.join(OUT, name + ".ogg")
    subprocess.run(["oggenc", "-Q", "-q", "2", "-s", "1", "-o", ogg, wav], check=True)


def init_bank():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Made by tools/audio/make_audio.py; do not edit by hand. -->",
             '<SoundBank format="1" name="Init">',
             '    <StateGroup id="0x%08X" name="MusicStateGroup">' % STATE_GROUP]
    lines += ['        <State id="0x%08X" name="%s"/>' % s for s in STATES]
    lines += ["    </StateGroup>", "</SoundBank>", ""]
    return "\n".join(lines)


def game_bank():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Made by tools/audio/make_audio.py; do not edit by hand. -->",
             '<SoundBank format="1" name="Quillfen">']
    lines += ['    <Media name="%s" file="%s.ogg"/>' % (n, n) for n in SOUNDS]
    beats = BEATS_PER_BAR * BARS
    lines += ['    <Music name="theme" tempo="%d" beatsPerBar="%d" stateGroup="0x%08X">'
              % (TEMPO, BEATS_PER_BAR, STATE_GROUP),
              '        <Segment name="battle" media="music_battle" beats="%d" state="0x%08X"/>'
              % (beats, STATES[0][0]),
              '        <Segment name="lament" media="music_lament" beats="%d" state="0x%08X"/>'
              % (beats, STATES[2][0]),
              '        <Segment name="calm" media="music_calm" beats="%d"/>' % beats,
              "    </Music>"]
    lines += ['    <Event id="0x%08X" name="%s">%s</Event>' % e for e in EVENTS]
    lines += ["</SoundBank>", ""]
    return "\n".join(lines)


def main():
    if shutil.which("oggenc") is None:
        sys.exit("oggenc not found: apt-get install vorbis-tools")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, (maker, peak) in SOUNDS.items():
            samples = maker()
            if peak is not None:
                samples = normalise(samples, peak)
            encode(name, samples, workdir)
            print("%-14s %6.2f s" % (name, len(samples) / RATE))
    with open(os.path.join(OUT, "Init.bnk"), "w") as f:
        f.write(init_bank())
    with open(os.path.join(OUT, "Quillfen.bnk"), "w") as f:
        f.write(game_bank())


if __name__ == "__main__":
    main()
