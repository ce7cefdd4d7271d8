#!/usr/bin/env python3
"""Writes the sound kit's fuzz seeds, small and reproducible:

    python3 tools/fuzz/make_audio_seeds.py

- tests/audio/seeds/bank/: banks that between them hold every element and
  every action of the bank format, in the form tools/audio/make_audio.py
  writes the game's own banks (those two are seeds too, where they stand),
  and banks one past the reader's caps;
- tests/audio/seeds/wav/: each WAV layout the decoder takes (mono, stereo,
  the rate limits, a longer format chunk, chunks before and after the data,
  an odd-sized chunk and its pad byte) and one of each it refuses;
- tests/audio/seeds/vorbis/: short Ogg Vorbis files from oggenc (mono,
  stereo, one loud enough to overshoot, and channel counts and rates the
  decoder refuses), cut from the game's own woodblock sound.

Needs Python 3 and oggenc (apt-get install vorbis-tools), as make_audio.py
does. oggenc is given a fixed stream serial, so runs repeat.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "audio"))
import make_audio  # noqa: E402  (the game's own sound generator)

SEEDS = os.path.join(HERE, "..", "..", "tests", "audio", "seeds")


def pcm16(samples):
    return b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)


def chunk(tag, body):
    pad = b"\x00" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def fmt_body(channels, rate, bits=16, fmt=1, extra=b""):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", fmt, channels, rate, rate * align, align, bits) + extra


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav_seeds(sound):
    mono = pcm16(sound[:48])
    stereo = pcm16([v for pair in zip(sound[:24], sound[24:48]) for v in pair])
    fmt_mono = chunk(b"fmt ", fmt_body(1, 32000))
    return {
        # Taken.
        "mono.wav": riff(fmt_mono, chunk(b"data", mono)),
        "stereo.wav": riff(chunk(b"fmt ", fmt_body(2, 22050)), chunk(b"data", stereo)),
        "rate_8000.wav": riff(chunk(b"fmt ", fmt_body(1, 8000)), chunk(b"data", mono)),
        "rate_96000.wav": riff(chunk(b"fmt ", fmt_body(1, 96000)), chunk(b"data", mono)),
        "long_fmt.wav": riff(chunk(b"fmt ", fmt_body(1, 32000, extra=b"\x00\x00")),
                             chunk(b"fact", struct.pack("<I", 48)), chunk(b"data", mono)),
        "odd_chunk.wav": riff(fmt_mono, chunk(b"LIST", b"INFOISFT\x03\x00\x00\x00qf\x00"),
                              chunk(b"data", mono), chunk(b"LIST", b"INFO")),
        "odd_data.wav": riff(fmt_mono, chunk(b"data", mono + b"\x01")),
        # Refused.
        "eight_bit.wav": riff(chunk(b"fmt ", fmt_body(1, 32000, bits=8)),
                              chunk(b"data", bytes(48))),
        "float.wav": riff(chunk(b"fmt ", fmt_body(1, 32000, bits=32, fmt=3)),
                          chunk(b"data", bytes(64))),
        "extensible.wav": riff(chunk(b"fmt ", fmt_body(1, 32000, fmt=0xFFFE, extra=bytes(24))),
                               chunk(b"data", mono)),
        "three_channels.wav": riff(chunk(b"fmt ", fmt_body(3, 32000)), chunk(b"data", bytes(60))),
        "rate_7999.wav": riff(chunk(b"fmt ", fmt_body(1, 7999)), chunk(b"data", mono)),
        "rate_96001.wav": riff(chunk(b"fmt ", fmt_body(1, 96001)), chunk(b"data", mono)),
        "short_fmt.wav": riff(chunk(b"fmt ", fmt_body(1, 32000)[:14]), chunk(b"data", mono)),
        "data_first.wav": riff(chunk(b"data", mono), fmt_mono),
        "no_data.wav": riff(fmt_mono),
        "one_byte_data.wav": riff(fmt_mono, chunk(b"data", b"\x01")),
        "data_size_lies.wav": riff(fmt_mono, b"data" + struct.pack("<I", 0x7FFFFFF0) + mono),
    }


def write_wav_file(path, samples, channels, rate):
    frames = pcm16(samples)
    with open(path, "wb") as f:
        f.write(riff(chunk(b"fmt ", fmt_body(channels, rate)), chunk(b"data", frames)))


def vorbis_seeds(sound, workdir):
    # name -> (samples interleaved, channels, rate)
    short = sound[:1600]
    loud = [1.0 if math.sin(2 * math.pi * 440 * i / 32000) >= 0 else -1.0 for i in range(1600)]
    sources = {
        "mono.ogg": (short, 1, 32000),
        "stereo.ogg": ([v for v in short[:800] for _ in range(2)], 2, 32000),
        "loud.ogg": (loud, 1, 32000),
        "three_channels.ogg": ([v for v in short[:600] for _ in range(3)], 3, 32000),
        "rate_6000.ogg": (short[:400], 1, 6000),
    }
    out = {}
    for name, (samples, channels, rate) in sources.items():
        wav = os.path.join(workdir, name + ".wav")
        ogg = os.path.join(workdir, name)
        write_wav_file(wav, samples, channels, rate)
        subprocess.run(["oggenc", "-Q", "-q", "0", "-s", "1", "-o", ogg, wav], check=True)
        with open(ogg, "rb") as f:
            out[name] = f.read()
    return out


def bank_seeds():
    group = "0x%08X" % make_audio.STATE_GROUP
    playing, death = ("0x%08X" % s for s, _ in make_audio.STATES[:2])
    head = '<?xml version="1.0" encoding="UTF-8"?>\n'

    def bank(name, body):
        return head + '<SoundBank format="1" name="%s">\n%s</SoundBank>\n' % (name, body)

    return {
        # As Init.bnk: state groups, one with named states and one without.
        "state_groups.bnk": bank("Groups", (
            '    <StateGroup id="0x00C0FFEE" name="Weather">\n'
            '        <State id="1" name="rain"/>\n'
            '        <State id="0x2"/>\n'
            "    </StateGroup>\n"
            '    <StateGroup id="4242"/>\n')),
        # Media in both formats; the fuzz target's loader refuses names that
        # start with "missing" and gives no samples for "silent".
        "media.bnk": bank("Media", (
            '    <Media name="knock" file="knock.ogg"/>\n'
            '    <Media name="tick" file="ui_tick-2.wav"/>\n'
            '    <Media name="lost" file="missing.ogg"/>\n')),
        # A music on a group of an earlier bank, with and without states.
        "music.bnk": bank("Music", (
            '    <Media name="loop_a" file="loop_a.ogg"/>\n'
            '    <Media name="loop_b" file="loop_b.wav"/>\n'
            '    <Music name="theme" tempo="480" beatsPerBar="16" stateGroup="%s">\n'
            '        <Segment name="battle" media="loop_a" beats="64" state="%s"/>\n'
            '        <Segment name="lament" media="loop_b" beats="32" state="%s"/>\n'
            '        <Segment media="loop_a" beats="16"/>\n'
            "    </Music>\n"
            '    <Event id="0xDEBE5002" name="MusicStart"><PlayMusic music="theme"/></Event>\n'
            % (group, playing, death))),
        # A music on a group of its own bank.
        "music_own_group.bnk": bank("OwnGroup", (
            '    <StateGroup id="0x10" name="Mood"><State id="0x11" name="calm"/></StateGroup>\n'
            '    <Media name="pad" file="pad.ogg"/>\n'
            '    <Music name="drone" tempo="60" beatsPerBar="1" stateGroup="0x10">\n'
            '        <Segment name="calm" media="pad" beats="3" state="0x11"/>\n'
            "    </Music>\n")),
        # Every action, with and without a volume where one is taken.
        "actions.bnk": bank("Actions", (
            '    <Media name="knock" file="knock.ogg"/>\n'
            '    <Music name="theme" tempo="120" beatsPerBar="4" stateGroup="%s">\n'
            '        <Segment name="any" media="knock" beats="8"/>\n'
            "    </Music>\n"
            '    <Event id="1" name="Shot"><Play media="knock" volume="0.35"/></Event>\n'
            '    <Event id="2" name="Loud"><Play media="knock" volume="4"/><Play media="knock"/>'
            "</Event>\n"
            '    <Event id="3" name="Start"><PlayMusic music="theme" volume="0.8"/></Event>\n'
            '    <Event id="4" name="Stop"><Stop/></Event>\n'
            '    <Event id="5" name="Pause"><Pause/></Event>\n'
            '    <Event id="6" name="Resume"><Resume/></Event>\n'
            '    <Event id="7" name="Mute"><Mute/></Event>\n'
            '    <Event id="0xFFFFFFFF" name="Unmute"><Unmute/></Event>\n'
            '    <Event id="9"/>\n' % group)),
    }


def cap_seeds():
    """One past each cap the reader keeps (all but the event cap, whose bank
    would dwarf the others): such a bank fails whole."""
    group = "0x%08X" % make_audio.STATE_GROUP
    head = '<?xml version="1.0" encoding="UTF-8"?>\n'

    def bank(name, body):
        return head + '<SoundBank format="1" name="%s">%s</SoundBank>\n' % (name, body)

    media = '<Media name="m" file="m.ogg"/>'
    return {
        "cap_state_groups.bnk": bank("Caps", "".join(
            '<StateGroup id="%d"/>' % (i + 1) for i in range(65))),
        "cap_states.bnk": bank("Caps", '<StateGroup id="1">%s</StateGroup>' % "".join(
            '<State id="%d"/>' % (i + 1) for i in range(65))),
        "cap_media.bnk": bank("Caps", "".join(
            '<Media name="m%d" file="m.ogg"/>' % i for i in range(257))),
        "cap_music.bnk": bank("Caps", media + "".join(
            '<Music name="t%d" tempo="60" beatsPerBar="1" stateGroup="%s">'
            '<Segment media="m" beats="1"/></Music>' % (i, group) for i in range(17))),
        "cap_segments.bnk": bank("Caps", media + (
            '<Music name="t" tempo="60" beatsPerBar="1" stateGroup="%s">%s</Music>'
            % (group, '<Segment media="m" beats="1"/>' * 17))),
        "cap_actions.bnk": bank("Caps", '<Event id="1">%s</Event>' % ("<Stop/>" * 17)),
    }


def write_all(folder, files):
    path = os.path.join(SEEDS, folder)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    for name, data in sorted(files.items()):
        mode = "w" if isinstance(data, str) else "wb"
        with open(os.path.join(path, name), mode) as f:
            f.write(data)
        print("%-28s %6d bytes" % (folder + "/" + name, len(data)))


def main():
    if shutil.which("oggenc") is None:
        sys.exit("oggenc not found: apt-get install vorbis-tools")
    sound = make_audio.normalise(make_audio.woodblock(), 0.9)
    write_all("bank", {**bank_seeds(), **cap_seeds()})
    write_all("wav", wav_seeds(sound))
    with tempfile.TemporaryDirectory() as workdir:
        write_all("vorbis", vorbis_seeds(sound, workdir))


if __name__ == "__main__":
    main()
