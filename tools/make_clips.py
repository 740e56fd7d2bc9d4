#!/usr/bin/env python3
"""Writes the sample sound clips under assets/sounds/: shaped noise and tones, mono 16-bit PCM WAV.

Run from the project root: python3 tools/make_clips.py
The output is the same on every run (fixed seed), so the files can be committed and remade at will.
"""
import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def write(name, rate, samples):
    path = os.path.join(OUT, name)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 * 32767 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-32767, min(32767, s * scale)))) for s in samples))
    print(f"{path}: {len(samples) / rate:.2f} s, {os.path.getsize(path)} bytes")


def lowpass(samples, k):
    """One-pole low-pass; k in (0, 1], smaller is darker."""
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def loopable(samples, fade):
    """Blends the tail into the head so that the clip repeats without a click."""
    n = len(samples) - fade
    out = samples[:n]
    for i in range(fade):
        t = i / fade
        out[i] = out[i] * t + samples[n + i] * (1 - t)
    return out


def noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


# The ship controller starts a fresh copy of each loop every 6 s (6.1 s for the bow wave) and removes it after
# its length, so the loops run a little longer than that to overlap without a gap.
def engine_loop(rng):
    rate, secs = 11025, 6.6
    n = int(rate * secs) + 2000
    rumble = lowpass(noise(rng, n), 0.05)
    out = []
    for i in range(n):
        t = i / rate
        beat = 0.6 + 0.4 * math.sin(2 * math.pi * 4.0 * t)  # pistons
        out.append(rumble[i] * 3 * beat + 0.3 * math.sin(2 * math.pi * 48 * t) * beat)
    return rate, loopable(out, 2000)


def bow_wave_loop(rng):
    rate, secs = 11025, 6.7
    n = int(rate * secs) + 2000
    hiss = lowpass(noise(rng, n), 0.3)
    out = [hiss[i] * (0.7 + 0.3 * math.sin(2 * math.pi * 0.5 * i / rate)) for i in range(n)]
    return rate, loopable(out, 2000)


def smoke_whistle(rng):
    rate, secs = 22050, 1.5
    out = []
    for i in range(int(rate * secs)):
        t = i / rate
        env = min(1.0, t / 0.1) * min(1.0, (secs - t) / 0.3)
        f = 440 + 6 * math.sin(2 * math.pi * 5 * t)
        out.append(env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)) + 0.05 * rng.uniform(-1, 1))
    return rate, out


def order_beep(rng):
    rate, secs = 22050, 0.6
    out = []
    for i in range(int(rate * secs)):
        t = i / rate
        on = (t % 0.3) < 0.2
        env = 1.0 if on else 0.0
        out.append(env * math.sin(2 * math.pi * 880 * t))
    return rate, out


def bell(rng):
    rate, secs = 22050, 2.0
    partials = [(523.0, 1.0, 1.2), (1046.0, 0.5, 0.8), (1567.0, 0.3, 0.5), (2613.0, 0.2, 0.3)]
    out = []
    for i in range(int(rate * secs)):
        t = i / rate
        out.append(sum(a * math.exp(-t / d) * math.sin(2 * math.pi * f * t) for f, a, d in partials))
    return rate, out


def splash(rng):
    rate, secs = 22050, 1.0
    hiss = lowpass(noise(rng, int(rate * secs)), 0.5)
    return rate, [hiss[i] * math.exp(-(i / rate) / 0.25) * min(1.0, i / 200) for i in range(len(hiss))]


def explosion(rng):
    rate, secs = 11025, 2.5
    boom = lowpass(noise(rng, int(rate * secs)), 0.08)
    return rate, [boom[i] * math.exp(-(i / rate) / 0.6) * min(1.0, i / 50) for i in range(len(boom))]


def chatter(rng):
    """A murmur of voices: overlapping syllables of gliding, vowel-coloured tones."""
    rate, secs = 16000, 3.0
    n = int(rate * secs)
    out = [0.0] * n
    for _ in range(40):
        start = rng.randrange(0, n - rate // 4)
        length = rng.randrange(rate // 12, rate // 5)
        pitch = rng.uniform(110, 260)
        glide = rng.uniform(-0.3, 0.3)
        formant = rng.choice([700, 1100, 1800, 2400])
        for i in range(length):
            t = i / rate
            env = math.sin(math.pi * i / length) ** 2
            f = pitch * (1 + glide * i / length)
            out[start + i] += env * (math.sin(2 * math.pi * f * t) + 0.4 * math.sin(2 * math.pi * formant * t))
    return rate, lowpass(out, 0.6)


def plane_flyover(rng):
    """A distant propeller drone that swells and fades as the aircraft passes over."""
    rate, secs = 11025, 6.0
    n = int(rate * secs)
    hum = lowpass(noise(rng, n), 0.1)
    out = []
    for i in range(n):
        t = i / rate
        swell = math.sin(math.pi * t / secs) ** 2
        buzz = math.sin(2 * math.pi * 92 * t) + 0.5 * math.sin(2 * math.pi * 184 * t)
        out.append(swell * (0.6 * buzz * (0.7 + 0.3 * math.sin(2 * math.pi * 23 * t)) + hum[i]))
    return rate, lowpass(out, 0.4)


def main():
    os.makedirs(OUT, exist_ok=True)
    clips = {
        "engine_loop.wav": engine_loop,
        "bow_wave_loop.wav": bow_wave_loop,
        "smoke_whistle.wav": smoke_whistle,
        "order_beep.wav": order_beep,
        "bell.wav": bell,
        "splash.wav": splash,
        "explosion.wav": explosion,
        "chatter.wav": chatter,
        "plane_flyover.wav": plane_flyover,
    }
    for name, make in clips.items():
        rate, samples = make(random.Random(name))
        write(name, rate, samples)


if __name__ == "__main__":
    main()
