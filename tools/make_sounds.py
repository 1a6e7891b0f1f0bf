#!/usr/bin/env python3
"""Synthesises the game's seven sounds into assets/Media/. Needs numpy and oggenc.

Everything is in D major and built from three soft instruments, so that any effect sits well on the music.
"""

import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np

RATE = 44100
MEDIA = Path(__file__).resolve().parent.parent / "assets" / "Media"
SEMITONES = {"C": 0, "C#": 1, "D": 2, "E": 4, "F#": 6, "G": 7, "A": 9, "B": 11}


def hertz(note):
    """The pitch of a note such as "F#4"."""
    return 440.0 * 2 ** ((SEMITONES[note[:-1]] + 12 * (int(note[-1]) - 4) - 9) / 12)


def timeline(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def fade(t, attack, release):
    """Raised-cosine edges: a sound that starts or ends abruptly clicks."""
    edge = np.minimum(np.clip(t / attack, 0, 1), np.clip((t[-1] - t) / release, 0, 1))
    return 0.5 - 0.5 * np.cos(np.pi * edge)


def struck(note, seconds, partials):
    """A struck tone from (frequency ratio, level, decay speed) partials."""
    t = timeline(seconds)
    tone = sum(
        level * np.sin(2 * np.pi * hertz(note) * ratio * t) * np.exp(-speed * t / seconds)
        for ratio, level, speed in partials
    )
    return tone * fade(t, 0.004, seconds / 4)


def mallet(note, seconds):
    return struck(note, seconds, [(1, 1.0, 5), (2, 0.12, 9), (4, 0.14, 22)])


def bell(note, seconds):
    return struck(note, seconds, [(1, 1.0, 4), (2, 0.35, 6), (3, 0.12, 9), (5, 0.04, 16)])


def pad(note, seconds, attack):
    """Three slightly detuned voices that swell and fade."""
    t = timeline(seconds)
    tone = sum(
        level * np.sin(2 * np.pi * hertz(note) * ratio * detune * t + voice)
        for voice, detune in enumerate((0.9985, 1.0, 1.0017))
        for ratio, level in ((1, 0.33), (2, 0.08), (3, 0.02))
    )
    return tone * fade(t, attack, seconds / 2.5)


class Track:
    """A stereo mix. Whatever runs over its end comes back at its start, which makes a loop seamless."""

    def __init__(self, seconds):
        self.samples = np.zeros((round(seconds * RATE), 2))

    def add(self, start, tone, level=1.0, pan=0.0):
        positions = (round(start * RATE) + np.arange(len(tone))) % len(self.samples)
        angle = (pan + 1) * np.pi / 4
        self.samples[positions] += level * np.outer(tone, (np.cos(angle), np.sin(angle)))

    def reverberate(self, seconds, amount):
        """Convolves with a dull, decaying noise."""
        count = len(self.samples)
        t = timeline(seconds)
        noise = np.random.default_rng(1).standard_normal((len(t), 2)) * np.exp(-7 * t / seconds)[:, None]
        room = np.fft.rfft(noise, count, axis=0)
        room /= np.sqrt((noise**2).sum(axis=0)) * (1 + (np.fft.rfftfreq(count, 1 / RATE) / 2500) ** 2)[:, None]
        self.samples += amount * np.fft.irfft(np.fft.rfft(self.samples, axis=0) * room, count, axis=0)
        return self


def phrase(instrument, notes, step, ring):
    """A few notes in a row in a small room, with enough silence behind them for the echo to die away."""
    room = 0.35
    track = Track(step * len(notes) + ring + room)
    for index, note in enumerate(notes):
        track.add(index * step, instrument(note, ring))
    return track.reverberate(room, 0.18)


def click():
    track = Track(0.08)
    track.add(0, mallet("A5", 0.05))
    track.add(0, mallet("D5", 0.07), 0.6)
    return track


def victory():
    track = Track(7.0)
    beat = 0.16
    runs = [(0, "D4 F#4 A4 D5"), (5, "G4 B4 D5 G5"), (10, "A4 C#5 E5 A5")]
    for start, notes in runs:
        for index, note in enumerate(notes.split()):
            track.add((start + index) * beat, bell(note, 1.2), 0.5, pan=index / 4 - 0.4)
    chords = [(0, 1.1, "D3 A3 F#4"), (5, 1.1, "G3 D4 B4"), (10, 1.2, "A3 E4 C#5"), (16, 2.9, "D3 A3 D4 F#4 A4")]
    for start, seconds, notes in chords:
        for note in notes.split():
            track.add(start * beat, pad(note, seconds, 0.06), 0.26)
    for index, note in enumerate("D5 F#5 A5 D6".split()):
        track.add(16 * beat + index * 0.025, bell(note, 2.6), 0.36, pan=index / 3 - 0.5)
    for index, note in enumerate("A5 D6 E6 F#6 A6 F#6 D7".split()):
        track.add((20 + index) * beat, mallet(note, 0.9), 0.17 - 0.015 * index, pan=0.6 * (-1) ** index)
    return track.reverberate(1.5, 0.3)


# One bar a row: the bass, the chord, and a tune of eight quavers ("." rests).
BARS = [
    ("D3", "A3 E4 F#4", "F#5 . . A5 . . E5 ."),
    ("B2", "A3 D4 F#4", "D5 . . . . . . ."),
    ("G2", "B3 D4 F#4", "B4 . D5 . F#5 . . E5"),
    ("A2", "A3 D4 E4", ". . . . . . . ."),
    ("D3", "A3 E4 F#4", "F#5 . . A5 . . B5 ."),
    ("F#2", "A3 C#4 E4", "A5 . . . E5 . . ."),
    ("G2", "B3 D4 F#4", "F#5 . E5 . D5 . B4 ."),
    ("A2", "A3 C#4 E4", "E5 . . . . . . ."),
    ("B2", "A3 D4 F#4", ". . D5 . F#5 . B5 ."),
    ("G2", "B3 D4 A4", "A5 . . . . . . ."),
    ("D3", "A3 D4 F#4", ". . A4 . D5 . F#5 ."),
    ("A2", "A3 C#4 E4", "E5 . . . . . . ."),
    ("E3", "B3 D4 G4", "G5 . . F#5 . . D5 ."),
    ("G2", "B3 D4 F#4", "B4 . . . D5 . . ."),
    ("A2", "A3 D4 E4", "E5 . . . . . . ."),
    ("A2", "A3 C#4 E4", ". . . . A4 . E5 ."),
]


def background():
    quaver = 0.45
    bar = 8 * quaver
    track = Track(bar * len(BARS))
    for index, (bass, chord, tune) in enumerate(BARS):
        start = index * bar
        chord = chord.split()
        track.add(start, mallet(bass, bar), 0.4)
        for voice, note in enumerate(chord):
            track.add(start - 0.6, pad(note, bar + 1.8, 1.3), 0.13, pan=(voice - 1) * 0.5)
        for step, voice in ((1, 0), (2, 1), (3, 2), (5, 1), (6, 2)):
            track.add(start + step * quaver, mallet(chord[voice], 1.3), 0.15, pan=(voice - 1) * 0.4)
        for step, note in enumerate(tune.split()):
            if note != ".":
                track.add(start + step * quaver, bell(note, 2.4), 0.19, pan=0.15)
    return track.reverberate(2.8, 0.45)


def write(name, track, peak):
    samples = track.samples * (peak / np.abs(track.samples).max())
    with tempfile.NamedTemporaryFile(suffix=".wav") as scratch:
        with wave.open(scratch.name, "wb") as pcm:
            pcm.setparams((2, 2, RATE, 0, "NONE", ""))
            pcm.writeframes((samples * 32767).round().astype("<i2").tobytes())
        # A fixed stream serial keeps the files identical from run to run.
        options = ["--quiet", "--quality", "2", "--serial", "1", "--output", str(MEDIA / f"{name}.ogg")]
        subprocess.run(["oggenc", *options, scratch.name], check=True)


def main():
    MEDIA.mkdir(parents=True, exist_ok=True)
    # The music plays under an effect or is silenced for the fanfare, so no sum of peaks reaches 1.
    write("background", background(), 0.28)
    write("victory", victory(), 0.55)
    write("click", click(), 0.16)
    write("good_move", phrase(bell, ["D5", "F#5", "A5"], 0.07, 0.6), 0.4)
    write("unconnected_move", phrase(mallet, ["E5", "E5"], 0.11, 0.3), 0.3)
    write("wrong_move", phrase(mallet, ["C#4", "G3"], 0.13, 0.4), 0.45)
    write("cell_deleted", phrase(mallet, ["A5", "E5", "A4"], 0.04, 0.18), 0.28)


if __name__ == "__main__":
    main()
