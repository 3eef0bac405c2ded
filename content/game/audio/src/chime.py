#!/usr/bin/env python3
"""Writes the finale's chime (content/game/audio/chime.wav): a soft rising arpeggio of bell
tones, C6 E6 G6 C7, each a sine with two quiet partials that dies away, 1.1 s in all, at a
gentle level under the music. Run from anywhere: python3 content/game/audio/src/chime.py"""
import math
import os
import struct
import wave

RATE = 22050
NOTES = [(0.00, 1046.5), (0.09, 1318.5), (0.18, 1568.0), (0.27, 2093.0)]
LENGTH = 1.1
PEAK = 0.32


def sample(t):
    value = 0.0
    for start, frequency in NOTES:
        u = t - start
        if u < 0:
            continue
        # A 4 ms rise against clicks, then a bell's fall.
        envelope = min(1.0, u / 0.004) * math.exp(-u * 4.2)
        value += envelope * (math.sin(2 * math.pi * frequency * u)
                             + 0.25 * math.sin(2 * math.pi * 2.76 * frequency * u) * math.exp(-u * 6)
                             + 0.12 * math.sin(2 * math.pi * 5.4 * frequency * u) * math.exp(-u * 9))
    # The last 60 ms fade to silence.
    tail = min(1.0, (LENGTH - t) / 0.06)
    return value * tail / 1.4


frames = bytearray()
for i in range(int(RATE * LENGTH)):
    v = max(-1.0, min(1.0, sample(i / RATE) * PEAK))
    frames += struct.pack('<h', int(v * 32767))
path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'chime.wav')
with wave.open(path, 'wb') as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(bytes(frames))
