#!/usr/bin/env python3
"""Writes the game's stand-in sounds under assets/Audio: a short tone for every sound effect that
GameConfig.json and the screens name, and a few seconds of looping tune for each music track.

Effects are 8-bit mono WAV at 11025 Hz, 0.1 to 0.3 s: a tone whose pitch and shape follow the
sound's kind (clicks for buttons, falling tones for defeats and deaths, rising ones for wins).
Music is Ogg Vorbis, made from a WAV tune with sox (Debian's sox with its vorbis format).
Run from anywhere; the output is committed.
"""
import json
import math
import os
import subprocess
import tempfile
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
RATE = 11025

# Sounds the screens play by a fixed path rather than through GameConfig.json.
FIXED_EFFECTS = ["Audio/Camera/ShutterClick.wav", "Audio/ChainBreak.wav", "Audio/CutScene.wav",
                 "Audio/powerups/Dentures_Select.wav"]
MUSIC = {
    "Audio/StoryMusic.ogg": [0, 4, 7, 12, 7, 4],
    "Audio/Wnq-MapSound.ogg": [0, 2, 4, 7, 9, 7, 4, 2],
    "Audio/Wnq-InGame2.ogg": [0, 3, 7, 10, 7, 3, 5, 8],
}


def effect_paths():
    with open(os.path.join(ASSETS, "GameConfig.json")) as f:
        config = json.load(f)
    found = set(FIXED_EFFECTS)

    def walk(value):
        if isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, str) and value.startswith("Audio/") and value.endswith(".wav"):
            found.add(value)

    walk(config)
    return sorted(found)


def shape(path):
    """(start Hz, end Hz, seconds, noise share) for a sound, from its name."""
    name = os.path.basename(path).lower()
    seed = zlib.crc32(path.encode()) % 97
    base = 300 + seed * 6
    if "button" in name or "click" in name or "swipe" in name:
        return base * 2, base * 2, 0.06, 0.2
    if "die" in name or "defeat" in name or "break" in name:
        return base, base * 0.4, 0.3, 0.3
    if "victory" in name or "result" in name or "free" in name or "wave_start" in name:
        return base, base * 2, 0.3, 0.0
    if "hurt" in name or "dmg" in name:
        return base * 1.5, base, 0.12, 0.5
    if "attack" in name or "atk" in name or "weapon" in name:
        return base * 1.2, base * 0.8, 0.15, 0.4
    return base, base * 1.2, 0.18, 0.1


def tone(start, end, seconds, noise, rng):
    samples = []
    phase = 0.0
    count = int(RATE * seconds)
    for i in range(count):
        t = i / count
        freq = start + (end - start) * t
        phase += 2 * math.pi * freq / RATE
        envelope = min(1.0, t * 20) * (1 - t) ** 1.5
        rng[0] = (rng[0] * 1103515245 + 12345) & 0x7FFFFFFF
        hiss = (rng[0] / 0x7FFFFFFF) * 2 - 1
        value = (math.sin(phase) * (1 - noise) + hiss * noise) * envelope
        samples.append(value)
    return samples


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(bytes(max(0, min(255, int(128 + s * 100))) for s in samples))


def tune(steps):
    samples = []
    for i in range(2):
        for step in steps:
            freq = 262 * 2 ** (step / 12)
            note = tone(freq, freq, 0.25, 0.0, [i + step + 1])
            samples.extend(v * 0.8 for v in note)
    return samples


def main():
    for path in effect_paths():
        start, end, seconds, noise = shape(path)
        write_wav(os.path.join(ASSETS, path), tone(start, end, seconds, noise,
                                                   [zlib.crc32(path.encode())]))
    with tempfile.TemporaryDirectory() as scratch:
        for path, steps in MUSIC.items():
            wav = os.path.join(scratch, "tune.wav")
            write_wav(wav, tune(steps))
            target = os.path.join(ASSETS, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run(["sox", wav, "-C", "0", target], check=True)


if __name__ == "__main__":
    main()
