#!/usr/bin/env python3
"""Makes every sound and music loop of the game into content/audio/ (22050 Hz, mono, 16 bit).

Nothing here is recorded or taken from elsewhere: the effects are synthesised from oscillators,
noise and envelopes, and the music is written below as notes (one line of letters per bar) and
played by a small synthesiser of our own (bass, lead, chords and drums). Only Python's standard
library is needed, and only to author: the game reads the WAV files that are checked in.

Run: python3 scripts/make-sounds.py          (about a minute)
"""
import array
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "audio")
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def buffer(seconds):
    return array.array("f", bytes(4 * int(seconds * RATE)))


def write(name, samples, gain=1.0):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = gain * 0.89 / peak
    data = array.array("h", (int(max(-1.0, min(1.0, s * scale)) * 32767) for s in samples))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def envelope(i, n, attack, release):
    """Linear attack and release in samples, 1 in between."""
    if i < attack:
        return i / attack
    if i > n - release:
        return max(0.0, (n - i) / release)
    return 1.0


def lowpass(samples, cutoff, passes=1):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    for _ in range(passes):
        y = 0.0
        for i, x in enumerate(samples):
            y += a * (x - y)
            samples[i] = y
    return samples


def highpass(samples, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    for i, x in enumerate(samples):
        y += a * (x - y)
        samples[i] = x - y
    return samples


def noise(n, rng):
    return array.array("f", (rng.uniform(-1, 1) for _ in range(n)))


def make_loop(samples, fade_seconds):
    """Crossfades the tail into the head so the sound loops without a click."""
    f = int(fade_seconds * RATE)
    n = len(samples) - f
    out = array.array("f", samples[:n])
    for i in range(f):
        t = i / f
        out[i] = samples[i] * t + samples[n + i] * (1 - t)
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---------------------------------------------------------------- engine and car

def engine_loop(firing_hz, brightness, rasp, seconds, seed):
    """Exhaust pulses at the firing rate, each a decaying ring, plus breathy noise.

    The game pitches this loop with the engine speed; `brightness` and `rasp` set how it sounds
    under load (the high loop is brighter and rougher than the idle one)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = buffer(seconds + 0.2)
    period = RATE / firing_hz
    t = 0.0
    k = 0
    while t < len(out):
        start = int(t)
        amp = 1.0 + 0.12 * rng.uniform(-1, 1) + (0.25 if k % 4 == 0 else 0.0)  # one cylinder a little louder
        ring = 2.5 * firing_hz * (1 + 0.05 * rng.uniform(-1, 1))
        decay = 4.0 / period
        for j in range(int(period * 1.8)):
            if start + j >= len(out):
                break
            e = math.exp(-decay * j)
            out[start + j] += amp * e * (math.sin(TAU * ring * j / RATE) + brightness * math.sin(TAU * 2.9 * ring * j / RATE))
        t += period * (1 + 0.01 * rng.uniform(-1, 1))
        k += 1
    hiss = lowpass(noise(len(out), rng), 1800 + 2500 * brightness)
    for i in range(len(out)):
        out[i] = out[i] + rasp * hiss[i] * (0.6 + 0.4 * math.sin(TAU * firing_hz * i / RATE))
        out[i] = math.tanh(1.6 * out[i])
    lowpass(out, 900 + 2600 * brightness)
    highpass(out, 30)
    return make_loop(out[: n + int(0.15 * RATE)], 0.15)


def tyre_screech(seconds=1.2):
    rng = random.Random(7)
    n = int(seconds * RATE) + int(0.2 * RATE)
    hiss = highpass(lowpass(noise(n, rng), 3500, 2), 900)
    out = array.array("f", bytes(4 * n))
    phase = 0.0
    for i in range(n):
        f = 1050 + 60 * math.sin(TAU * 5.3 * i / RATE) + 25 * math.sin(TAU * 13.1 * i / RATE)
        phase += TAU * f / RATE
        squeal = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3.02 * phase)
        out[i] = 0.55 * squeal * (0.7 + 0.3 * math.sin(TAU * 3.1 * i / RATE)) + 0.8 * hiss[i]
    return make_loop(out, 0.2)


def thump(seconds=0.5, base=85, crunch=0.5, seed=3):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = buffer(seconds)
    grit = lowpass(noise(n, rng), 1500)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = base * (0.45 + 0.55 * math.exp(-t * 18))
        phase += TAU * f / RATE
        body = math.sin(phase) * math.exp(-t * 9)
        out[i] = body + crunch * grit[i] * math.exp(-t * 30)
    return out


def clunk(seconds, high, seed):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = buffer(seconds)
    grit = lowpass(noise(n, rng), 3000)
    for i in range(n):
        t = i / RATE
        out[i] = (0.8 * math.sin(TAU * 140 * t) * math.exp(-t * 25) + 0.5 * math.sin(TAU * high * t) * math.exp(-t * 40)
                  + 0.5 * grit[i] * math.exp(-t * 50))
        if t > seconds * 0.35:  # the latch
            u = t - seconds * 0.35
            out[i] += 0.5 * math.sin(TAU * high * 1.6 * u) * math.exp(-u * 60)
    return out


def nitro_loop(seconds=1.5):
    rng = random.Random(11)
    n = int(seconds * RATE) + int(0.25 * RATE)
    roar = lowpass(noise(n, rng), 700, 2)
    hiss = highpass(lowpass(noise(n, rng), 5000), 1500)
    out = array.array("f", bytes(4 * n))
    for i in range(n):
        t = i / RATE
        out[i] = 1.4 * roar[i] + 0.35 * hiss[i] + 0.25 * math.sin(TAU * 62 * t) * (0.8 + 0.2 * math.sin(TAU * 7 * t))
    return make_loop(out, 0.25)


def whoosh(seconds=0.9):
    rng = random.Random(5)
    n = int(seconds * RATE)
    raw = noise(n, rng)
    out = buffer(seconds)
    y = 0.0
    for i in range(n):
        t = i / seconds / RATE
        cutoff = 300 + 3500 * math.sin(math.pi * t)
        a = 1 - math.exp(-TAU * cutoff / RATE)
        y += a * (raw[i] - y)
        out[i] = y * math.sin(math.pi * t)
    return out


# ---------------------------------------------------------------- tones, jingles, UI

def tone(out, start, seconds, freq, amp=1.0, shape="square", attack=0.005, release=0.08, vibrato=0.0):
    s = int(start * RATE)
    n = int(seconds * RATE)
    phase = 0.0
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    for j in range(n):
        i = s + j
        if i >= len(out):
            break
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * j / RATE))
        phase += f / RATE
        p = phase % 1.0
        if shape == "square":
            v = (1.0 if p < 0.5 else -1.0) * 0.6 + math.sin(TAU * p) * 0.4
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "bell":
            v = math.sin(TAU * p) + 0.5 * math.sin(TAU * 2.76 * phase) * math.exp(-j / RATE * 6)
        else:
            v = math.sin(TAU * p)
        out[i] += amp * v * envelope(j, n, a, r)
    return out


def jingle(notes, step, shape="square", tail=0.5, amp=0.8):
    """notes: list of (midi note or None, length in steps)."""
    total = sum(length for _, length in notes) * step + tail
    out = buffer(total)
    t = 0.0
    for note, length in notes:
        if note is not None:
            seconds = length * step + (tail if note is notes[-1][0] else 0.05)
            tone(out, t, seconds, midi(note), amp, shape, release=min(0.25, seconds * 0.5), vibrato=0.004)
            tone(out, t, seconds, midi(note) * 2, amp * 0.2, "sine", release=min(0.25, seconds * 0.5))
        t += length * step
    return lowpass(out, 6000)


def chord_jingle(chords, step, tail=0.6):
    total = len(chords) * step + tail
    out = buffer(total)
    for k, chord in enumerate(chords):
        length = step + (tail if k == len(chords) - 1 else 0.02)
        for note in chord:
            tone(out, k * step, length, midi(note), 0.35, "saw", release=min(0.3, length * 0.6), vibrato=0.003)
    return lowpass(out, 3500, 2)


def celebration(seconds=3.0):
    """A fanfare over a crowd-like wash."""
    rng = random.Random(21)
    out = jingle([(67, 1), (72, 1), (76, 1), (79, 2), (76, 1), (79, 4)], 0.16, "square", tail=1.2, amp=0.6)
    n = int(seconds * RATE)
    crowd = lowpass(highpass(noise(n, rng), 400), 2500)
    result = buffer(seconds)
    for i in range(n):
        t = i / RATE
        swell = min(1.0, t * 2) * min(1.0, (seconds - t) * 1.5)
        result[i] = 0.35 * crowd[i] * swell * (0.8 + 0.2 * math.sin(TAU * 2.3 * t)) + (out[i] if i < len(out) else 0)
    return result


def click():
    out = buffer(0.05)
    for i in range(len(out)):
        t = i / RATE
        out[i] = math.sin(TAU * 2200 * t) * math.exp(-t * 160) + 0.4 * math.sin(TAU * 900 * t) * math.exp(-t * 90)
    return out


def warning_loop():
    """Two quick high beeps each half second: the clock is running out."""
    out = buffer(0.5)
    tone(out, 0.0, 0.09, 1568, 0.8, "square", release=0.02)
    tone(out, 0.13, 0.09, 1568, 0.8, "square", release=0.02)
    return out


# ---------------------------------------------------------------- music

NOTE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def parse_line(text):
    """'e5 4 g5 8 r 8' -> [(midi or None, beats)]: pairs of a pitch (letter, optional # or -,
    octave digit; r for a rest) and a length (1 whole, 2 half, 4 quarter, 8 eighth, 16 sixteenth;
    a dot adds half)."""
    words = text.split()
    out = []
    for pitch, length in zip(words[::2], words[1::2]):
        note = None
        if pitch != "r":
            k = NOTE[pitch[0]] + {"#": 1, "-": -1}.get(pitch[1], 0)
            note = 12 * (int(pitch[-1]) + 1) + k
        dotted = length.endswith(".")
        beats = 4.0 / int(length.rstrip("."))
        out.append((note, beats * (1.5 if dotted else 1.0)))
    return out


def parse_bass(text, root):
    """'2 8 r 8 8' -> the chord's root (octave 2) for each length; r marks a rest."""
    out = []
    for word in text.split():
        rest = word.startswith("r")
        length = word.lstrip("r")
        dotted = length.endswith(".")
        beats = 4.0 / int(length.rstrip(".")) * (1.5 if dotted else 1.0)
        out.append((None if rest else 36 + root, beats))
    return out


CHORD = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10], "sus": [0, 5, 7], "maj7": [0, 4, 7, 11]}


def chord_notes(name, octave=4):
    root = NOTE[name[0].lower()]
    rest = name[1:]
    if rest.startswith("#"):
        root += 1
        rest = rest[1:]
    elif rest.startswith("b") and rest != "":
        root -= 1
        rest = rest[1:]
    return [12 * (octave + 1) + root + k for k in CHORD[rest]]


def kick(out, at, amp):
    s = int(at * RATE)
    phase = 0.0
    for j in range(int(0.25 * RATE)):
        if s + j >= len(out):
            break
        t = j / RATE
        phase += TAU * (45 + 110 * math.exp(-t * 30)) / RATE
        out[s + j] += amp * math.sin(phase) * math.exp(-t * 12)


def snare(out, at, amp, rng):
    s = int(at * RATE)
    y = 0.0
    for j in range(int(0.2 * RATE)):
        if s + j >= len(out):
            break
        t = j / RATE
        x = rng.uniform(-1, 1)
        y += 0.5 * (x - y)
        out[s + j] += amp * ((x - y) * 0.8 * math.exp(-t * 18) + 0.5 * math.sin(TAU * 190 * t) * math.exp(-t * 30))


def hat(out, at, amp, rng, open_=False):
    s = int(at * RATE)
    decay = 14 if open_ else 60
    prev = 0.0
    for j in range(int((0.25 if open_ else 0.06) * RATE)):
        if s + j >= len(out):
            break
        x = rng.uniform(-1, 1)
        out[s + j] += amp * (x - prev) * 0.5 * math.exp(-j / RATE * decay)
        prev = x


def song(song_data, seed):
    """Renders a song: tempo, chords per bar, lead and bass lines per bar, a drum pattern."""
    rng = random.Random(seed)
    beat = 60.0 / song_data["bpm"]
    bars = len(song_data["chords"])
    seconds = bars * 4 * beat
    lead = buffer(seconds + 1)
    bass = buffer(seconds + 1)
    pad = buffer(seconds + 1)
    drums = buffer(seconds + 1)
    for b, name in enumerate(song_data["chords"]):
        start = b * 4 * beat
        for note in chord_notes(name, song_data.get("padOctave", 4)):
            tone(pad, start, 4 * beat, midi(note), 0.12, song_data.get("padShape", "saw"), attack=0.05, release=0.3, vibrato=0.002)
        t = start
        root = chord_notes(name, 0)[0] % 12
        for note, beats in parse_bass(song_data["bass"][b % len(song_data["bass"])], root):
            if note is not None:
                tone(bass, t, beats * beat * 0.9, midi(note), 0.5, "saw", attack=0.004, release=0.05)
            t += beats * beat
        t = start
        for note, beats in parse_line(song_data["lead"][b % len(song_data["lead"])]):
            if note is not None:
                tone(lead, t, beats * beat * 0.95, midi(note), 0.3, song_data.get("leadShape", "square"), attack=0.01,
                     release=0.08, vibrato=0.006)
            t += beats * beat
        for k, hit in enumerate(song_data["drums"]):
            at = start + k * beat / 4
            if hit in "Kk":
                kick(drums, at, 0.9)
            if hit in "Ss":
                snare(drums, at, 0.45, rng)
            if hit in "Hk s":
                hat(drums, at, 0.12, rng)
            if hit == "O":
                hat(drums, at, 0.15, rng, True)
    lowpass(bass, 900, 2)
    lowpass(pad, 2200, 2)
    lowpass(lead, 5000)
    mix = array.array("f", (lead[i] + bass[i] + pad[i] + drums[i] for i in range(int(seconds * RATE))))
    return mix


# Drum pattern letters, one per sixteenth: K kick, S snare, H hat, O open hat, k kick with hat,
# s snare with hat, space hat only, . nothing.
SONGS = {
    # Driving rock in E minor.
    "music_1": {
        "bpm": 140, "leadShape": "square",
        "chords": ["Em", "C", "G", "D"] * 4,
        "bass": ["2 8 8 8 8"],
        "drums": "k s k s k s k s",
        "lead": [
            "e5 8 g5 8 b5 4 a5 8 g5 8 e5 4", "e5 4 g5 8 a5 8 g5 4 e5 4", "d5 8 e5 8 g5 4 b5 4 d6 4",
            "c#6 4 b5 4 a5 4 f#5 4",
            "e5 8 e5 8 g5 8 b5 8 e6 4 d6 4", "c6 4 b5 8 a5 8 g5 2", "b5 8 a5 8 g5 8 a5 8 b5 4 d6 4",
            "a5 2 f#5 2",
        ] * 2,
    },
    # Bright synth-pop in C major.
    "music_2": {
        "bpm": 124, "leadShape": "triangle", "padShape": "triangle",
        "chords": ["C", "Am", "F", "G"] * 4,
        "bass": ["4 8 8 4 8 8"],
        "drums": "k.H.s.H.k.k.s.HO",
        "lead": [
            "e5 4 g5 4 c6 4 b5 8 g5 8", "a5 2 e5 4 c5 4", "f5 4 a5 4 c6 4 a5 4", "g5 4 b5 4 d6 2",
            "c6 8 b5 8 a5 8 g5 8 e5 4 g5 4", "a5 4 c6 8 b5 8 a5 4 e5 4", "f5 8 g5 8 a5 8 c6 8 f6 4 c6 4",
            "d6 4 b5 4 g5 2",
        ] * 2,
    },
    # Funky groove in A minor.
    "music_3": {
        "bpm": 104, "leadShape": "saw", "padShape": "saw",
        "chords": ["Am7", "Am7", "Dm7", "E7"] * 4,
        "bass": ["8. 16 r8 8 r8 8 8. 16", "8 r8 16 16 r8 8 r8 4"],
        "drums": "K.HsK.H.HKs.HOs ",
        "lead": [
            "a4 8 c5 8 e5 8 g5 8 r 4 e5 8 d5 8", "c5 8 a4 8 r 4 r 2", "d5 8 f5 8 a5 8 c6 8 r 4 a5 8 g5 8",
            "g#5 4 b5 4 e5 4 r 4",
            "e5 16 g5 16 a5 8 r 8 a5 8 c6 8 a5 8 g5 4", "e5 8 d5 8 c5 8 a4 8 r 2", "f5 8 a5 8 d6 4 c6 8 a5 8 f5 4",
            "e5 4 g#5 4 b5 4 r 4",
        ] * 2,
    },
    # Calm loop for the menus and the pause menu.
    "music_menu": {
        "bpm": 92, "leadShape": "sine", "padShape": "triangle",
        "chords": ["Fmaj7", "Em", "Dm", "G"] * 2,
        "bass": ["2 2"],
        "drums": "K...H...s...H...",
        "lead": ["a5 2 g5 4 e5 4", "g5 2. r 4", "f5 4 e5 4 d5 4 f5 4", "g5 1"],
    },
}


# ---------------------------------------------------------------- all of it

def main():
    os.makedirs(OUT, exist_ok=True)
    write("engine_low", engine_loop(50, 0.15, 0.12, 1.2, 1), 0.9)
    write("engine_high", engine_loop(150, 0.6, 0.3, 1.0, 2), 0.9)
    write("tyre_screech", tyre_screech(), 0.8)
    write("landing", thump(0.5, 85, 0.6, 3))
    write("crash", thump(0.45, 120, 1.2, 4))
    write("door_open", clunk(0.35, 620, 5), 0.7)
    write("door_close", clunk(0.3, 480, 6), 0.8)
    write("nitro", nitro_loop(), 0.8)
    write("wooho", whoosh(), 0.8)
    write("coin", jingle([(83, 1), (88, 3)], 0.06, "bell", tail=0.25), 0.8)
    write("checkpoint", jingle([(76, 1), (81, 1), (88, 2)], 0.08, "bell", tail=0.3), 0.8)
    write("countdown_beep", jingle([(81, 3)], 0.08, "square", tail=0.1), 0.8)
    write("countdown_go", jingle([(93, 6)], 0.08, "square", tail=0.3), 0.9)
    write("warning", warning_loop(), 0.8)
    write("brilliant", jingle([(72, 1), (76, 1), (79, 1), (84, 3)], 0.1, "square", tail=0.4), 0.8)
    write("excellent", jingle([(79, 1), (84, 1), (88, 1), (91, 1), (96, 3)], 0.08, "triangle", tail=0.5), 0.8)
    write("level_complete", chord_jingle([[60, 64, 67], [65, 69, 72], [67, 71, 74], [72, 76, 79, 84]], 0.3, 1.0))
    write("level_failed", jingle([(67, 2), (66, 2), (65, 2), (64, 6)], 0.14, "saw", tail=0.6), 0.8)
    write("celebrate", celebration(), 0.9)
    write("click", click(), 0.6)
    for seed, (name, song_data) in enumerate(SONGS.items()):
        write(name, song(song_data, 100 + seed), 0.8)
        print("wrote", name)


if __name__ == "__main__":
    main()
