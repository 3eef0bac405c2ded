#!/usr/bin/env python3
"""Makes Plumerina's spoken lines (content/game/voice/*.ogg) from the texts the game shows.

Each line is the text of a text symbol of content/game/library.json, so voice and text never
drift apart; SAY spells a word the way the synthesiser should say it. Festival speaks it with
its HTS voice cmu_us_slt_arctic_hts; sox lifts the pitch a little, slows it for young
listeners, warms it (a touch of bass, less hiss), adds a small room, evens the level and trims
the ends; oggenc writes mono Ogg Vorbis at 22.05 kHz. Every line is measured as it is written
(length, peak and RMS level by sox, pitch by pitch.py) and, where pocketsphinx is installed,
listened to: the words it hears are printed under the text.

Needs festival, festvox-us-slt-hts, sox and vorbis-tools (pocketsphinx and pocketsphinx-en-us
for the listening check) (Debian packages; not needed to build
or play). Run from anywhere: python3 content/game/voice/src/make_voice.py"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
VOICE = os.path.dirname(HERE)
LIBRARY = os.path.join(os.path.dirname(VOICE), 'library.json')
sys.path.insert(0, HERE)
import pitch  # noqa: E402

# The sound symbol of each line and the text symbol it speaks.
LINES = [
    ('voStory1', 'storyPage1'),
    ('voStory2', 'storyPage2'),
    ('voLevels', 'levelsTitle'),
    ('voLocked', 'lockedLine'),
    ('voHint', 'mkHintText'),
    ('voFinale', 'fnBubbleText'),
]
# Words the synthesiser says better spelt otherwise.
SAY = {'Plumerina': 'Ploomer-eena', 'Ta-da!': 'Ta daaa!'}
# Clear over the music (about -26 dBFS RMS at its volume), under the clicks' peaks.
TARGET_RMS_DB = -19.0
FESTIVAL_VOICE = '(voice_cmu_us_slt_arctic_hts)'
# A little higher and slower for young listeners, a touch of warmth, less hiss, the ends
# trimmed. Reverb and a compressor were tried: both made the words harder to make out.
SOX_EFFECTS = ['highpass', '90', 'pitch', '100', 'tempo', '-s', '0.92',
               'bass', '+2', '220', 'treble', '-2', '6000', 'norm', '-3',
               'silence', '1', '0.02', '-45d', 'reverse', 'silence', '1', '0.02', '-45d', 'reverse',
               'pad', '0.08', '0.25']


def file_of(symbol):
    """voStory1 -> story1.ogg"""
    return re.sub(r'^vo', '', symbol).lower() + '.ogg'


def spoken(text):
    for word, say in SAY.items():
        text = text.replace(word, say)
    return text.replace('\n', ' ')


def stats(path):
    out = subprocess.run(['sox', path, '-n', 'stats'], capture_output=True, text=True).stderr
    pick = lambda key: float(re.search(key + r'\s+(-?[\d.]+)', out).group(1))
    return pick('Pk lev dB'), pick('RMS lev dB')


def listen(path):
    """The words pocketsphinx hears in the line, or None without it."""
    if not shutil.which('pocketsphinx_continuous'):
        return None
    with tempfile.NamedTemporaryFile(suffix='.wav') as wav:
        subprocess.run(['sox', path, '-r', '16000', '-c', '1', '-b', '16', wav.name], check=True)
        run = subprocess.run(['pocketsphinx_continuous', '-infile', wav.name],
                             capture_output=True, text=True)
    return ' '.join(run.stdout.split())


def make(symbol, text, work):
    raw = os.path.join(work, symbol + '.txt')
    with open(raw, 'w') as f:
        f.write(spoken(text))
    said = os.path.join(work, symbol + '-raw.wav')
    subprocess.run(['text2wave', '-eval', FESTIVAL_VOICE, raw, '-o', said], check=True)
    shaped = os.path.join(work, symbol + '.wav')
    subprocess.run(['sox', said, '-r', '22050', '-c', '1', '-b', '16', shaped] + SOX_EFFECTS,
                   check=True)
    # Every line at the same loudness; the limiter keeps a loud word under the peak.
    level = os.path.join(work, symbol + '-level.wav')
    subprocess.run(['sox', shaped, level, 'gain', '-l', f'{TARGET_RMS_DB - stats(shaped)[1]:.2f}'],
                   check=True)
    out = os.path.join(VOICE, file_of(symbol))
    subprocess.run(['oggenc', '--quiet', '--quality', '4', '--serial', '1', '--output', out,
                    level], check=True)
    peak, rms = stats(out)
    length, voiced, median, low, high = pitch.measure(out)
    heard = listen(out)
    print(f'{file_of(symbol):12} {length:5.2f} s  peak {peak:6.2f} dBFS  RMS {rms:6.2f} dBFS  '
          f'pitch {median:.0f} Hz ({low:.0f}-{high:.0f}), voiced {voiced:.0%}\n  said:  {text}')
    if heard is not None:
        print(f'  heard: {heard}')


def main():
    with open(LIBRARY, encoding='utf-8') as f:
        symbols = json.load(f)['symbols']
    with tempfile.TemporaryDirectory() as work:
        for symbol, text_symbol in LINES:
            make(symbol, symbols[text_symbol]['text'], work)


if __name__ == '__main__':
    main()
