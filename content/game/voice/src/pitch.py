#!/usr/bin/env python3
"""Measures a spoken line: its length, the share of it that is voiced, and the voice's pitch
(median and the range between the 10th and 90th percentile, in Hz), by a normalised
autocorrelation over 40 ms frames. Usage: pitch.py FILE... (any format sox reads)."""
import array
import math
import subprocess
import sys

RATE = 8000
FRAME = 320
HOP = 160
LOW_HZ, HIGH_HZ = 70, 450


def samples(path):
    raw = subprocess.run(['sox', path, '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1',
                          '-r', str(RATE), '-'], check=True, capture_output=True).stdout
    return array.array('h', raw)


def frame_pitch(x, loud):
    energy = sum(v * v for v in x)
    if energy < loud:
        return None
    best, best_lag = 0.0, 0
    for lag in range(RATE // HIGH_HZ, RATE // LOW_HZ + 1):
        a, b = x[:-lag], x[lag:]
        num = sum(p * q for p, q in zip(a, b))
        den = math.sqrt(sum(p * p for p in a) * sum(q * q for q in b)) or 1.0
        if num / den > best:
            best, best_lag = num / den, lag
    return RATE / best_lag if best > 0.6 else None


def measure(path):
    x = samples(path)
    frames = [x[i:i + FRAME] for i in range(0, len(x) - FRAME, HOP)]
    peak_energy = max(sum(v * v for v in f) for f in frames)
    loud = peak_energy * 0.01
    pitches = sorted(p for p in (frame_pitch(f, loud) for f in frames) if p)
    if not pitches:
        return len(x) / RATE, 0.0, 0.0, 0.0, 0.0
    pick = lambda q: pitches[min(len(pitches) - 1, int(q * len(pitches)))]
    return len(x) / RATE, len(pitches) / len(frames), pick(0.5), pick(0.1), pick(0.9)


if __name__ == '__main__':
    for name in sys.argv[1:]:
        length, voiced, median, low, high = measure(name)
        print(f'{name}: {length:.2f} s, voiced {voiced:.0%}, pitch {median:.0f} Hz '
              f'({low:.0f}-{high:.0f})')
