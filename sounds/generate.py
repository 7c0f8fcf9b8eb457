#!/usr/bin/env python3
"""The cockpit's sounds, made from source: every switch, lever and aural alert is synthesised
here with the standard library, and the "retard" callout is spoken by espeak-ng and passed through
a cockpit-speaker band. Output: 16-bit mono PCM WAV at 22050 Hz, the format the simulator's sound
library plays.

    generate.py --out DIR [--espeak PATH]   writes DIR/Sound/<name>.wav and DIR/sounds.tsv
    generate.py --check DIR/Sound           reads every file back, prints what it finds and fails
                                            on a file outside the format or the level window

Everything is deterministic: noise comes from a fixed linear congruential generator, so two
builds give the same bytes (the callout depends on the espeak-ng version installed).
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

RATE = 22050
TAU = 2.0 * math.pi

# Level of the loudest 50 ms of each sound, dBFS. Alerts sit a few dB above the chimes, the chimes
# above the switches, so an alert is heard over a click without any of them startling.
LEVEL_ALERT = -17.0
LEVEL_VOICE = -17.0
LEVEL_CHIME = -19.0
LEVEL_SWITCH = -21.0
LEVEL_SUBTLE = -24.0
PEAK_CEILING = -3.0  # no sound peaks above this, whatever its level


# ---- building blocks ---------------------------------------------------------------------------

class Noise:
    """White noise in -1..1 from a fixed LCG (the same numbers on every machine)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, sound, at_seconds, gain=1.0):
    """Adds `sound` into `into` starting at `at_seconds`, growing `into` as needed."""
    start = int(round(at_seconds * RATE))
    end = start + len(sound)
    if len(into) < end:
        into.extend([0.0] * (end - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += gain * v
    return into


class Biquad:
    """Second-order section after the audio-EQ cookbook formulas."""

    def __init__(self, kind, freq, q=0.707):
        w = TAU * freq / RATE
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * q)
        if kind == "lowpass":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        elif kind == "highpass":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        elif kind == "bandpass":  # 0 dB peak gain
            b = [alpha, 0.0, -alpha]
        else:
            raise ValueError(kind)
        a = [1 + alpha, -2 * cw, 1 - alpha]
        self.b = [x / a[0] for x in b]
        self.a = [1.0, a[1] / a[0], a[2] / a[0]]

    def run(self, xs):
        b0, b1, b2 = self.b
        _, a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = []
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, x
            y2, y1 = y1, y
            out.append(y)
        return out


def filtered(xs, *stages):
    for kind, freq, q in stages:
        xs = Biquad(kind, freq, q).run(xs)
    return xs


def decaying_noise(seconds, decay, seed, attack=0.0005):
    """A burst of noise with a fast attack and an exponential decay (time constant `decay`)."""
    n = Noise(seed)
    out = []
    for i in range(int(round(seconds * RATE))):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * n())
    return out


def ping(freq, seconds, decay, phase=0.0):
    """A struck resonance: a sine at `freq` dying away with time constant `decay`."""
    return [math.sin(TAU * freq * (i / RATE) + phase) * math.exp(-(i / RATE) / decay)
            for i in range(int(round(seconds * RATE)))]


def bell(freq, seconds, decay, partials=((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.0, 0.2, 0.4))):
    """A chime bar: harmonic partials (ratio, amplitude, decay factor) with a soft strike."""
    out = []
    n = int(round(seconds * RATE))
    fade = int(0.03 * RATE)
    for i in range(n):
        t = i / RATE
        # A soft strike, and a damped end: a bar cut off mid-ring would click.
        strike = min(1.0, t / 0.004, (n - i) / fade)
        v = 0.0
        for ratio, amp, dk in partials:
            v += amp * math.sin(TAU * freq * ratio * t) * math.exp(-t / (decay * dk))
        out.append(strike * v)
    return out


def tone(freq, seconds, rise=0.008, fall=0.015, harmonics=((1, 1.0),)):
    """A steady electronic tone with short raised-cosine edges."""
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        env = 1.0
        if t < rise:
            env = 0.5 - 0.5 * math.cos(math.pi * t / rise)
        elif t > seconds - fall:
            env = 0.5 - 0.5 * math.cos(math.pi * max(0.0, seconds - t) / fall)
        out.append(env * sum(a * math.sin(TAU * freq * h * t) for h, a in harmonics))
    return out


def chirp(f0, f1, seconds, rise=0.01, fall=0.03):
    """A tone gliding from f0 to f1 (linear in frequency)."""
    n = int(round(seconds * RATE))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * t / seconds
        phase += TAU * f / RATE
        env = 1.0
        if t < rise:
            env = 0.5 - 0.5 * math.cos(math.pi * t / rise)
        elif t > seconds - fall:
            env = 0.5 - 0.5 * math.cos(math.pi * max(0.0, seconds - t) / fall)
        out.append(env * (math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase)))
    return out


# ---- the sounds --------------------------------------------------------------------------------

def switch_click():
    """Rotary selector detent: a sharp, dry tick of the spring-loaded ball, then the lighter
    tick of the rotor settling, 9 ms later."""
    body = filtered(decaying_noise(0.05, 0.0018, 11), ("bandpass", 3400, 1.2))
    ring = ping(2900, 0.05, 0.004)
    click = mix([], body, 0.0)
    mix(click, ring, 0.0, 0.35)
    settle = filtered(decaying_noise(0.04, 0.0012, 12), ("bandpass", 4200, 1.5))
    mix(click, settle, 0.009, 0.45)
    return click + silence(0.02)


def button_press():
    """Square pushbutton pressed home: the contact snap over a short low thump of the cap."""
    snap = filtered(decaying_noise(0.05, 0.0025, 21), ("bandpass", 2200, 1.0))
    thump = ping(240, 0.08, 0.012)
    out = mix([], snap, 0.0)
    mix(out, thump, 0.0, 0.6)
    release = filtered(decaying_noise(0.03, 0.0015, 22), ("bandpass", 2600, 1.4))
    mix(out, release, 0.045, 0.25)
    return out + silence(0.02)


def button_pull():
    """Knob pulled out against its spring: a short scrape of the shaft, then a hollow clack."""
    scrape = filtered(decaying_noise(0.03, 0.02, 31), ("bandpass", 1500, 0.8))
    ramp = [s * min(1.0, i / (0.025 * RATE)) for i, s in enumerate(scrape)]
    clack = filtered(decaying_noise(0.06, 0.003, 32), ("bandpass", 1600, 1.1))
    hollow = ping(420, 0.08, 0.014)
    out = mix([], ramp, 0.0, 0.3)
    mix(out, clack, 0.028)
    mix(out, hollow, 0.028, 0.55)
    return out + silence(0.02)


def flap_lever():
    """Flap lever lifted out of its gate, slid and dropped into the next detent: a metallic
    slide rising and falling, ending in a solid clunk."""
    seconds = 0.22
    slide = filtered(decaying_noise(seconds, 10.0, 41), ("bandpass", 900, 0.9), ("lowpass", 2500, 0.7))
    n = len(slide)
    slide = [s * math.sin(math.pi * i / n) ** 2 for i, s in enumerate(slide)]
    out = mix([], slide, 0.0, 0.35)
    clunk = filtered(decaying_noise(0.12, 0.006, 42), ("bandpass", 700, 0.9))
    mix(out, clunk, 0.23)
    mix(out, ping(110, 0.18, 0.03), 0.23, 0.9)
    mix(out, ping(1800, 0.06, 0.006), 0.23, 0.25)
    return out + silence(0.02)


def cavalry_charge():
    """Autopilot disconnect warning: a rapid repeated strike, twelve to the second, alternating
    between two bright bell tones a fourth apart, so it warbles and rattles at once: nothing else
    in the cockpit sounds like it. Under a second, so the master warning can repeat it."""
    out = []
    strikes = 11
    for k in range(strikes):
        f = 880.0 if k % 2 == 0 else 1174.7
        stroke = bell(f, 0.12, 0.03, ((1.0, 1.0, 1.0), (2.0, 0.5, 0.7), (3.0, 0.35, 0.5), (4.0, 0.2, 0.35)))
        rattle = filtered(decaying_noise(0.02, 0.002, 50 + k), ("bandpass", 3000, 1.0))
        t = k * 0.066
        mix(out, stroke, t)
        mix(out, rattle, t, 0.5)
    return out + silence(0.03)


def clicker():
    """Autothrust disconnect: the relay clicker, two hard clacks 90 ms apart, brighter and
    louder than a switch."""
    out = []
    for k, t in enumerate((0.0, 0.09)):
        body = filtered(decaying_noise(0.06, 0.0022, 61 + k), ("bandpass", 2600, 0.9))
        mix(out, body, t)
        mix(out, ping(1250, 0.05, 0.006), t, 0.4)
    return out + silence(0.03)


def sign_chime():
    """Seat-belt and no-smoking signs: one soft low chime that rings out."""
    out = bell(587.3, 0.75, 0.22, ((1.0, 1.0, 1.0), (2.0, 0.3, 0.55), (3.0, 0.12, 0.3), (4.02, 0.05, 0.2)))
    n = len(out)
    fade = int(0.06 * RATE)
    return [v * (min(1.0, (n - i) / fade)) for i, v in enumerate(out)]


def chime():
    """The attention chime: two tones, high then low (ding-dong)."""
    hi = bell(1046.5, 0.42, 0.13)
    lo = bell(784.0, 0.55, 0.16)
    out = mix([], hi, 0.0)
    mix(out, lo, 0.26)
    n = len(out)
    fade = int(0.05 * RATE)
    return [v * (min(1.0, (n - i) / fade)) for i, v in enumerate(out)]


def notch():
    """A muted detent felt more than heard: a short wooden tock."""
    body = filtered(decaying_noise(0.04, 0.002, 81), ("bandpass", 1100, 1.6))
    out = mix([], body, 0.0)
    mix(out, ping(760, 0.04, 0.005), 0.0, 0.5)
    return out + silence(0.02)


def beep():
    """A plain electronic beep."""
    return tone(1000.0, 0.16, harmonics=((1, 1.0), (3, 0.08)))


def beep3():
    """Three short beeps."""
    b = tone(1300.0, 0.075, rise=0.005, fall=0.01, harmonics=((1, 1.0), (3, 0.08)))
    out = []
    for k in range(3):
        mix(out, b, k * 0.13)
    return out + silence(0.02)


def traffic():
    """Traffic alert: two rising whoops, nothing like the bells of the warnings."""
    w = chirp(520.0, 1150.0, 0.2)
    out = mix([], w, 0.0)
    mix(out, w, 0.28)
    return out + silence(0.02)


def retard(espeak):
    """The radio-altimeter callout "retard", spoken by espeak-ng and passed through the band of a
    cockpit loudspeaker."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "retard.wav")
        subprocess.run([espeak, "-v", "en-us", "-s", "165", "-p", "38", "-a", "120", "-w", raw, "retard"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        rate, channels, bits, frames = read_pcm(raw)
    if rate != RATE or channels != 1 or bits != 16:
        raise SystemExit(f"espeak-ng wrote {rate} Hz, {channels} channels, {bits} bits; expected {RATE} Hz mono 16-bit")
    voice = [v / 32768.0 for v in frames]
    # Trim the silence around the word.
    peak = max(abs(v) for v in voice) or 1.0
    loud = [i for i, v in enumerate(voice) if abs(v) > 0.02 * peak]
    start = max(0, loud[0] - int(0.01 * RATE))
    end = min(len(voice), loud[-1] + int(0.03 * RATE))
    voice = voice[start:end]
    voice = filtered(voice, ("highpass", 300, 0.707), ("highpass", 300, 0.707), ("lowpass", 3400, 0.707))
    # A little of the loudspeaker's saturation.
    voice = [math.tanh(2.0 * v / peak) * peak / 2.0 for v in voice]
    return voice + silence(0.03)


# The module opens these names from the simulator's Sound folder.
SOUNDS = [
    ("MURN_ORVA_CLICK.wav", "click", switch_click, LEVEL_SWITCH),
    ("Button_Press.wav", "button press", button_press, LEVEL_SWITCH),
    ("Button_Pull.wav", "button pull", button_pull, LEVEL_SWITCH),
    ("MURN_ORVA_set_flap.wav", "flap set", flap_lever, LEVEL_SWITCH),
    ("MURN_ORVA_Cavalry_Charge.wav", "cavalry charge", cavalry_charge, LEVEL_ALERT),
    ("MURN_ORVA_Clicker.wav", "clicker", clicker, LEVEL_SWITCH),
    ("MURN_ORVA_SIGN.wav", "sign chime", sign_chime, LEVEL_CHIME),
    ("MURN_ORVA_CHIME.wav", "chime", chime, LEVEL_CHIME),
    ("notch.wav", "notch", notch, LEVEL_SUBTLE),
    ("beep.wav", "beep", beep, LEVEL_CHIME),
    ("beep3.wav", "beep3", beep3, LEVEL_CHIME),
    ("traffic.wav", "traffic", traffic, LEVEL_ALERT),
    ("MURN_ORVA_Retard.wav", "retard", None, LEVEL_VOICE),
]


# ---- levels and files ----------------------------------------------------------------------------

def db(x):
    return 20.0 * math.log10(x) if x > 0 else -200.0


def loudest_window_rms(xs, seconds=0.05):
    """RMS of the loudest `seconds` of the sound (the whole sound when it is shorter)."""
    w = max(1, min(len(xs), int(round(seconds * RATE))))
    acc = sum(v * v for v in xs[:w])
    best = acc
    for i in range(w, len(xs)):
        acc += xs[i] * xs[i] - xs[i - w] * xs[i - w]
        best = max(best, acc)
    return math.sqrt(max(0.0, best) / w)


def levelled(xs, target_db):
    """Scaled so the loudest 50 ms sits at `target_db`, held under the peak ceiling."""
    rms = loudest_window_rms(xs)
    gain = 10 ** (target_db / 20.0) / rms
    peak = max(abs(v) for v in xs) * gain
    ceiling = 10 ** (PEAK_CEILING / 20.0)
    if peak > ceiling:
        gain *= ceiling / peak
    out = [v * gain for v in xs]
    # A 2 ms fade at the end: the file stops at rest, with no pop.
    fade = int(0.002 * RATE)
    for i in range(1, fade + 1):
        out[-i] *= (i - 1) / fade
    return out


def to_pcm16(xs):
    return [max(-32767, min(32767, int(round(v * 32767.0)))) for v in xs]


def write_wav(path, samples, rate=RATE):
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_pcm(path):
    """(rate, channels, bits, samples of the first channel) of a PCM WAV file; raises ValueError
    with the reason when the file breaks the format."""
    with open(path, "rb") as f:
        blob = f.read()
    if len(blob) < 12 or blob[0:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise ValueError("not a RIFF/WAVE file")
    fmt = None
    data = None
    pos = 12
    while pos + 8 <= len(blob):
        cid = blob[pos:pos + 4]
        size = struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        body = blob[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            if size < 16:
                raise ValueError("fmt chunk too short")
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            if fmt is None:
                raise ValueError("data before fmt")
            # espeak-ng writes a placeholder length when it cannot seek; take what is there.
            data = blob[pos + 8:pos + 8 + min(size, len(blob) - pos - 8)]
            break
        pos += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError("no fmt or no data chunk")
    tag, channels, rate, byte_rate, align, bits = fmt
    if tag != 1:
        raise ValueError("not PCM (format tag %d)" % tag)
    if bits != 16:
        raise ValueError("%d bits per sample" % bits)
    if align != channels * 2 or byte_rate != rate * align:
        raise ValueError("inconsistent block align or byte rate")
    count = len(data) // align
    samples = struct.unpack("<%dh" % (count * channels), data[:count * align])
    return rate, channels, bits, list(samples[::channels])


def generate(out_dir, espeak):
    sound_dir = os.path.join(out_dir, "Sound")
    os.makedirs(sound_dir, exist_ok=True)
    rows = []
    for name, role, make, level in SOUNDS:
        xs = retard(espeak) if make is None else make()
        samples = to_pcm16(levelled(xs, level))
        write_wav(os.path.join(sound_dir, name), samples)
        rows.append(describe(name, role, samples, RATE))
    with open(os.path.join(out_dir, "sounds.tsv"), "w") as f:
        f.write(TSV_HEAD)
        for r in rows:
            f.write(tsv_row(r))


# ---- analysis ------------------------------------------------------------------------------------

# Octave bands for the spectrum: centre frequencies in Hz.
BANDS = (125, 250, 500, 1000, 2000, 4000, 8000)
TSV_HEAD = "file\trole\tms\tpeak_dbfs\tloudest_50ms_dbfs\trms_dbfs\tstrongest_band_hz\tcentroid_hz\n"


def describe(name, role, samples, rate):
    xs = [v / 32768.0 for v in samples]
    energy = []
    for centre in BANDS:
        if centre * 1.41 >= rate / 2:
            energy.append(0.0)
            continue
        band = Biquad("bandpass", centre, 1.41).run(xs)
        energy.append(sum(v * v for v in band))
    total = sum(energy) or 1.0
    centroid = sum(c * e for c, e in zip(BANDS, energy)) / total
    return {
        "file": name,
        "role": role,
        "ms": 1000.0 * len(xs) / rate,
        "peak": db(max(abs(v) for v in xs)),
        "loud": db(loudest_window_rms(xs)),
        "rms": db(math.sqrt(sum(v * v for v in xs) / len(xs))),
        "band": BANDS[energy.index(max(energy))],
        "centroid": centroid,
        "first": xs[0],
        "last": xs[-1],
        "dc": sum(xs) / len(xs),
    }


def tsv_row(r):
    return "%s\t%s\t%.0f\t%.1f\t%.1f\t%.1f\t%d\t%.0f\n" % (
        r["file"], r["role"], r["ms"], r["peak"], r["loud"], r["rms"], r["band"], r["centroid"])


def check(sound_dir):
    """Every sound of the table is there, in the format, short, clean and in the level window."""
    problems = []
    rows = []
    for name, role, _, _ in SOUNDS:
        path = os.path.join(sound_dir, name)
        if not os.path.isfile(path):
            problems.append(f"{name}: missing")
            continue
        try:
            rate, channels, bits, samples = read_pcm(path)
        except ValueError as e:
            problems.append(f"{name}: {e}")
            continue
        if rate not in (22050, 44100) or channels not in (1, 2):
            problems.append(f"{name}: {rate} Hz, {channels} channels")
            continue
        r = describe(name, role, samples, rate)
        rows.append(r)
        if not 40.0 <= r["ms"] <= 1200.0:
            problems.append(f"{name}: {r['ms']:.0f} ms long (40..1200)")
        if r["peak"] > -1.0:
            problems.append(f"{name}: peak {r['peak']:.1f} dBFS, too close to clipping")
        if not -28.0 <= r["loud"] <= -14.0:
            problems.append(f"{name}: loudest 50 ms at {r['loud']:.1f} dBFS (-28..-14)")
        if abs(r["first"]) > 0.01 or abs(r["last"]) > 0.01:
            problems.append(f"{name}: starts or ends away from rest (a pop)")
        if abs(r["dc"]) > 0.005:
            problems.append(f"{name}: DC offset {r['dc']:.4f}")
    if rows:
        spread = max(r["loud"] for r in rows) - min(r["loud"] for r in rows)
        if spread > 10.0:
            problems.append(f"levels spread over {spread:.1f} dB (at most 10)")
    sys.stdout.write(TSV_HEAD)
    for r in rows:
        sys.stdout.write(tsv_row(r))
    for p in problems:
        print("FAIL: " + p)
    extra = sorted(set(os.listdir(sound_dir)) - {n for n, _, _, _ in SOUNDS})
    if extra:
        print("FAIL: files the module does not open: " + ", ".join(extra))
        problems.append("extra files")
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="folder to write Sound/*.wav and sounds.tsv into")
    ap.add_argument("--espeak", default="espeak-ng", help="the espeak-ng program")
    ap.add_argument("--check", metavar="SOUND_DIR", help="check the sounds in this folder")
    args = ap.parse_args()
    if args.check:
        return check(args.check)
    if not args.out:
        ap.error("--out or --check is needed")
    generate(args.out, args.espeak)
    return 0


if __name__ == "__main__":
    sys.exit(main())
