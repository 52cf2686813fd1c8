#!/usr/bin/env python3
"""Makes the speech kit's development corpus: recordings of a young child's words,
numbers, letters and short sentences by every British and American voice of espeak-ng,
many of its variant voices and every flite voice, in the conditions a classroom gives (an
adult voice, a child-like one, pink noise and babble at 20 and 10 dB, a quiet line, a
clipped one, and a filler before the answer), with the lists each recording is heard
against.

    make_corpus.py OUT [--jobs N] [--limit N] [--rate HZ] [--held-every N]

Everything is derived from the item, the voice and the speed: the same tools give the
same corpus, byte for byte. Items are split by text into a tuning half and a held-out
half, and voices likewise: the held-out voices (whole families among them) never speak in
the tuning half, so the held-out half measures words and voices the kit was never tuned
on. A few variants are in neither half: they are for judging by hand (tools/recognize). OUT receives wav/*.wav (11,025 Hz, 16-bit mono, half a second of line before the
speech and a second after), manifest.tsv (one recording a line) and order.tsv (pairs of
a clean word and the same word with one phone replaced). --rate makes the same
recordings at another rate (16,000 Hz: the band the acoustic model learnt from);
--held-every N makes only every Nth recording of the held-out half, the ones
bench_speechkit_corpus --every N measures there.
"""
import argparse
import array
import concurrent.futures
import hashlib
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 11025
LEAD_S = 0.6
TAIL_S = 1.0
HERE = os.path.dirname(os.path.abspath(__file__))

# Voices: (synthesizer, voice, accent, family, half). Each voice says an item at one of the
# three speeds (chosen per item and voice) to keep the corpus small. Held-out voices:
# the Klatt family of espeak-ng, the kal family of flite and single variants of each sex.
# A variant is asked for on "en" (British) or "en-us": espeak-ng 1.51 drops it on "en-gb".
VOICES = [
    ("espeak", "en-gb", "gb", "espeak", "tune"),
    ("espeak", "en-gb-scotland", "gb", "espeak", "held"),
    ("espeak", "en-gb-x-gbclan", "gb", "espeak", "tune"),
    ("espeak", "en-gb-x-gbcwmd", "gb", "espeak", "tune"),
    ("espeak", "en-gb-x-rp", "gb", "espeak", "tune"),
    ("espeak", "en-us", "us", "espeak", "tune"),
    ("espeak", "en-us-nyc", "us", "espeak", "tune"),
    ("flite", "awb", "gb", "awb", "tune"),
    ("flite", "kal", "us", "kal", "held"),
    ("flite", "kal16", "us", "kal", "held"),
    ("flite", "rms", "us", "rms", "tune"),
    ("flite", "slt", "us", "slt", "tune"),
    # flite's awb_time tells the time of day only: it cannot say a word.
]
VARIANTS = [
    # (variant, accent, family, half)
    ("f1", "gb", "female", "tune"), ("f2", "us", "female", "tune"), ("f3", "gb", "female", "tune"),
    ("f5", "us", "female", "tune"), ("Andrea", "gb", "female", "tune"), ("Annie", "us", "female", "tune"),
    ("steph", "gb", "female", "tune"), ("linda", "us", "female", "tune"), ("aunty", "gb", "female", "tune"),
    ("m1", "us", "male", "tune"), ("m2", "gb", "male", "tune"), ("m4", "us", "male", "tune"),
    ("m6", "gb", "male", "tune"), ("m7", "us", "male", "tune"), ("david", "gb", "male", "tune"),
    ("max", "us", "male", "tune"), ("paul", "gb", "male", "tune"), ("Alex", "us", "male", "tune"),
    ("robert", "gb", "male", "tune"), ("john", "us", "male", "tune"),
    ("f4", "gb", "female", "held"), ("belinda", "us", "female", "held"), ("steph2", "gb", "female", "held"),
    ("anika", "us", "female", "held"), ("m3", "gb", "male", "held"), ("m5", "us", "male", "held"),
    ("Andy", "gb", "male", "held"), ("edward", "us", "male", "held"),
    ("klatt", "gb", "klatt", "held"), ("klatt2", "us", "klatt", "held"), ("klatt3", "gb", "klatt", "held"),
    ("klatt4", "us", "klatt", "held"),
]
VOICES += [("espeak", ("en+" if accent == "gb" else "en-us+") + v, accent, family, half)
           for v, accent, family, half in VARIANTS]
# Alicia, Lee, Zac, steph3, m8 and klatt5 say nothing here: they are for judging by hand.
SPEEDS = ["slow", "normal", "fast"]
ESPEAK_WPM = {"slow": 130, "normal": 165, "fast": 210}
FLITE_STRETCH = {"slow": 1.25, "normal": 1.0, "fast": 0.8}
CONDITIONS = ["adult", "child", "pink20", "babble20", "pink10", "babble10", "quiet",
              "clipped", "filler"]
FILLERS = ["um", "er", "oh", "cough", "hum"]

ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
        "ninety"]
LETTER_SAID = {"gb": {"z": "zed", "h": "aitch"}, "us": {"z": "zee", "h": "aitch"}}


def digest(*parts):
    return int(hashlib.md5("\x1f".join(str(p) for p in parts).encode()).hexdigest(), 16)


def number_words(n):
    if n < 20:
        return ONES[n]
    if n < 100:
        return TENS[n // 10] + ("" if n % 10 == 0 else " " + ONES[n % 10])
    return "one hundred"


def read_items():
    """(kind, text) in file order, and the near-neighbour pairs."""
    items, pairs, section = [], [], None
    with open(os.path.join(HERE, "words.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                section = line.strip("[]")
                continue
            if section == "pairs":
                a, b = line.split("|") if "|" in line else line.split()
                pairs.append((a, b))
            elif section == "numbers":
                lo, hi = (int(x) for x in line.split("-"))
                items += [("number", str(n)) for n in range(lo, hi + 1)]
            elif section == "letters":
                items += [("letter", chr(c)) for c in range(ord(line[0]), ord(line[-1]) + 1)]
            elif section == "sentences":
                items.append(("sentence", line))
            else:
                items += [("word", w) for w in line.split()]
    seen, unique = set(), []
    for kind, text in items:
        if text not in seen:
            seen.add(text)
            unique.append((kind, text))
    return unique, pairs


def half_of(text):
    return "tune" if digest("half", text) % 2 == 0 else "held"


def lists_for(text, kind, items, neighbours):
    """Six-word list with the item, six-word list without it, one wrong word."""
    rng = random.Random(digest("lists", text))
    same = [t for k, t in items if k == kind and t != text]
    near = [n for n in neighbours.get(text, []) if n != text]
    rng.shuffle(near)
    far = [t for t in same if t not in near]
    rng.shuffle(far)
    right = [text] + near[:2]
    right += far[:6 - len(right)]
    rng.shuffle(right)
    wrong = near[:3]
    wrong += [t for t in far if t not in wrong][:6 - len(wrong)]
    rng.shuffle(wrong)
    wrong_one = near[0] if near else far[0]
    return right, wrong, wrong_one


def spoken_text(kind, text, accent):
    if kind == "number":
        return number_words(int(text))
    if kind == "letter":
        return LETTER_SAID[accent].get(text, text.upper())
    return text


def run(cmd):
    # A busy machine now and then makes a tool fail on its first try; a second one tells.
    for attempt in range(3):
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if done.returncode == 0:
            return
    raise RuntimeError("%s failed: %s" % (" ".join(cmd), done.stderr.decode(errors="replace").strip()))


def synthesize(synth, voice, speed, text, child, work, name, phonemes=False):
    """The text said by the voice, as 11,025 Hz samples; child-like voices speak higher."""
    raw = os.path.join(work, name + ".raw.wav")
    out = os.path.join(work, name + ".wav")
    if synth == "espeak":
        pitch = 78 if child else 50
        said = "[[" + text + "]]" if phonemes else text
        run(["espeak-ng", "-v", voice, "-s", str(ESPEAK_WPM[speed]), "-p", str(pitch),
             "-w", raw, said])
    else:
        cmd = ["flite", "-voice", voice, "--setf",
               "duration_stretch=%.2f" % FLITE_STRETCH[speed]]
        if child:
            cmd += ["--setf", "int_f0_target_mean=190"]
        run(cmd + ["-t", text, "-o", raw])
    effects = []
    if child:
        # A shorter vocal tract: every frequency raised, formants with the pitch.
        effects = ["pitch", str(200 + digest("cents", voice, speed, text) % 301)]
    # -R: sox dithers from a fresh random seed unless told to repeat itself.
    run(["sox", "-R", raw, "-r", str(RATE), "-b", "16", "-c", "1", out] + effects)
    samples = read_wave(out)
    os.unlink(raw)
    os.unlink(out)
    return trim(samples)


def read_wave(path):
    with wave.open(path, "rb") as w:
        data = w.readframes(w.getnframes())
    a = array.array("h")
    a.frombytes(data)
    return list(a)


def write_wave(path, samples):
    a = array.array("h", (max(-32768, min(32767, int(round(s)))) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(a.tobytes())


def trim(samples):
    """Without the synthesizer's silence around the speech."""
    loud = [i for i, s in enumerate(samples) if abs(s) > 200]
    if not loud:
        return samples
    return samples[max(0, loud[0] - 110):loud[-1] + 110]


def rms(samples):
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def speech_rms(samples):
    """Level of the loud part: 10 ms frames within 20 dB of the loudest."""
    frames = [rms(samples[i:i + 110]) for i in range(0, len(samples) - 110, 110)]
    if not frames:
        return rms(samples)
    top = max(frames)
    loud = [f for f in frames if f >= top / 10]
    return math.sqrt(sum(f * f for f in loud) / len(loud))


def pink_noise(n, rng):
    """Paul Kellet's filter over white noise, unit level."""
    b = [0.0] * 7
    out = []
    for _ in range(n):
        w = rng.uniform(-1, 1)
        b[0] = 0.99886 * b[0] + w * 0.0555179
        b[1] = 0.99332 * b[1] + w * 0.0750759
        b[2] = 0.96900 * b[2] + w * 0.1538520
        b[3] = 0.86650 * b[3] + w * 0.3104856
        b[4] = 0.55000 * b[4] + w * 0.5329522
        b[5] = -0.7616 * b[5] - w * 0.0168980
        out.append(b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362)
        b[6] = w * 0.115926
    level = rms(out) or 1.0
    return [v / level for v in out]


def babble(n, rng, sources):
    """Several voices talking at once, unit level."""
    out = [0.0] * n
    for _ in range(5):
        src = sources[rng.randrange(len(sources))]
        pos = rng.randrange(len(src))
        for i in range(n):
            out[i] += src[(pos + i) % len(src)]
    level = rms(out) or 1.0
    return [v / level for v in out]


def line_noise(n, rng):
    """A microphone's faint hiss (about -75 dB of full scale)."""
    return [rng.gauss(0, 6) for _ in range(n)]


def place(speech, rng):
    lead = [0.0] * int(LEAD_S * RATE)
    tail = [0.0] * int(TAIL_S * RATE)
    return lead + list(speech) + tail, len(lead)


def filler_sound(kind, synth, voice, speed, work, name, rng):
    if kind in ("um", "er", "oh"):
        said = {"um": "um", "er": "er", "oh": "oh"}[kind]
        return synthesize(synth, voice, speed, said, False, work, name + ".f")
    n = int((0.35 if kind == "cough" else 0.5) * RATE)
    if kind == "cough":
        noise = pink_noise(n, rng)
        return [8000 * v * math.exp(-i / (0.08 * RATE)) * min(1.0, i / 40.0)
                for i, v in enumerate(noise)]
    # A closed-mouth hum at a voice's pitch.
    f0 = 140 + rng.randrange(60)
    env = [math.sin(math.pi * i / n) for i in range(n)]
    return [env[i] * sum(3000 / h * math.sin(2 * math.pi * f0 * h * i / RATE)
                         for h in range(1, 6)) for i in range(n)]


BABBLE = []


def set_babble(sources):
    BABBLE[:] = sources


def set_rate(rate):
    global RATE
    RATE = rate


def make_recording(job):
    (rid, kind, text, synth, voice, accent, speed, condition, out_dir) = job
    sources = BABBLE
    rng = random.Random(digest("noise", rid))
    path = os.path.join(out_dir, "wav", rid + ".wav")
    if os.path.exists(path):
        return rid, None
    with tempfile.TemporaryDirectory(prefix="corpus-") as work:
        said = spoken_text(kind, text, accent)
        speech = synthesize(synth, voice, speed, said, condition == "child", work, "s")
        extra = ""
        if condition == "filler":
            fk = FILLERS[digest("filler", rid) % len(FILLERS)]
            gap = [0.0] * int((0.6 + (digest("gap", rid) % 31) / 100.0) * RATE)
            speech = filler_sound(fk, synth, voice, speed, work, "f", rng) + gap + list(speech)
            extra = fk
        audio, at = place(speech, rng)
        level = speech_rms(speech) or 1.0
        if condition == "quiet":
            audio = [v * 0.1 for v in audio]
        elif condition == "clipped":
            audio = [max(-32767, min(32767, v * 10)) for v in audio]
        noise = None
        if condition.startswith("pink"):
            noise = pink_noise(len(audio), rng)
        elif condition.startswith("babble"):
            noise = babble(len(audio), rng, sources)
        if noise is not None:
            snr = float(condition[-2:])
            gain = level / (10 ** (snr / 20.0))
            audio = [a + gain * v for a, v in zip(audio, noise)]
            extra = "%g dB" % snr
        hiss = line_noise(len(audio), rng)
        audio = [a + h for a, h in zip(audio, hiss)]
        write_wave(path + ".tmp", audio)
        os.replace(path + ".tmp", path)
    return rid, extra


def make_order_pair(job):
    """The word, and the word with one of its consonants replaced (espeak-ng phonemes)."""
    (rid, text, voice, accent, out_dir) = job
    clean = os.path.join(out_dir, "wav", rid + "-clean.wav")
    changed = os.path.join(out_dir, "wav", rid + "-changed.wav")
    mnemonics = subprocess.run(["espeak-ng", "-q", "-x", "-v", voice, text], check=True,
                               capture_output=True, text=True).stdout.strip()
    swap = {"p": "t", "t": "k", "k": "p", "b": "d", "d": "g", "g": "b", "s": "f", "f": "s",
            "m": "n", "n": "m", "l": "r", "r": "l", "v": "z", "z": "v"}
    spots = []
    for i, c in enumerate(mnemonics):
        after = mnemonics[i + 1] if i + 1 < len(mnemonics) else ""
        if c in swap and after not in ("S", "Z", ";", "#"):
            spots.append(i)
    if not spots:
        return None
    at = spots[digest("spot", rid) % len(spots)]
    replaced = mnemonics[:at] + swap[mnemonics[at]] + mnemonics[at + 1:]
    rng = random.Random(digest("noise", rid))
    with tempfile.TemporaryDirectory(prefix="corpus-") as work:
        for path, said in ((clean, mnemonics), (changed, replaced)):
            if not os.path.exists(path):
                audio, _ = place(synthesize("espeak", voice, "normal", said, False, work, "o",
                                            phonemes=True), rng)
                hiss = line_noise(len(audio), rng)
                write_wave(path + ".tmp", [a + h for a, h in zip(audio, hiss)])
                os.replace(path + ".tmp", path)
    return rid, text, accent, voice, mnemonics, replaced


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--limit", type=int, default=0, help="first N items only (trials)")
    parser.add_argument("--rate", type=int, default=RATE)
    parser.add_argument("--held-every", type=int, default=0)
    args = parser.parse_args()
    set_rate(args.rate)
    os.makedirs(os.path.join(args.out, "wav"), exist_ok=True)

    items, pairs = read_items()
    if args.limit:
        items = items[:args.limit]
    neighbours = {}
    for a, b in pairs:
        neighbours.setdefault(a, []).append(b)
        neighbours.setdefault(b, []).append(a)

    # Babble: sentences the corpus does not contain, by every voice.
    babble_texts = ["the bus goes round the town", "children are playing outside",
                    "who wants another cup of tea", "we went to the park on sunday"]
    sources = []
    with tempfile.TemporaryDirectory(prefix="corpus-") as work:
        for i, (synth, voice, accent, _, _) in enumerate(VOICES):
            s = synthesize(synth, voice, "normal", babble_texts[i % len(babble_texts)], False,
                           work, "b%d" % i)
            lvl = speech_rms(s) or 1.0
            sources.append([v / lvl for v in s])

    jobs, rows = [], []
    for kind, text in items:
        right, wrong, wrong_one = lists_for(text, kind, items, neighbours)
        for synth, voice, accent, family, voice_half in VOICES:
            for speed in [SPEEDS[digest("speed", text, voice) % len(SPEEDS)]]:
                condition = CONDITIONS[digest("condition", text, voice, speed) % len(CONDITIONS)]
                rid = "%08x" % (digest("id", text, voice, speed) % (1 << 32))
                jobs.append((rid, kind, text, synth, voice, accent, speed, condition, args.out))
                rows.append([rid, half_of(text), voice_half, family, kind, text, accent, synth,
                             voice, speed, condition, "|".join(right), "|".join(wrong),
                             wrong_one])
    if args.held_every:
        held = [i for i, r in enumerate(rows) if not (r[1] == "tune" and r[2] == "tune")]
        keep = held[::args.held_every]
        jobs, rows = [jobs[i] for i in keep], [rows[i] for i in keep]
    extras = {}
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, min(args.jobs, 6)),
                                                initializer=set_babble,
                                                initargs=(sources,)) as pool:
        for done, (rid, extra) in enumerate(pool.map(make_recording, jobs, chunksize=16), 1):
            extras[rid] = extra
            if done % 1000 == 0:
                print("%d of %d recordings" % (done, len(jobs)), file=sys.stderr)

        order_jobs = []
        espeak_voices = [v for v in VOICES if v[0] == "espeak" and "+" not in v[1]]
        for kind, text in items:
            if kind != "word" or args.held_every:
                continue
            synth, voice, accent, _, _ = espeak_voices[digest("order", text) % len(espeak_voices)]
            order_jobs.append(("o%08x" % (digest("order-id", text) % (1 << 32)), text, voice,
                               accent, args.out))
        order_rows = [r for r in pool.map(make_order_pair, order_jobs, chunksize=8) if r]

    with open(os.path.join(args.out, "manifest.tsv.tmp"), "w", encoding="utf-8") as f:
        f.write("id\thalf\tvoice_half\tfamily\tkind\ttext\taccent\tsynth\tvoice\tspeed\tcondition\tright\twrong"
                "\twrong_one\tnote\n")
        for r in rows:
            f.write("\t".join(r + [extras.get(r[0]) or ""]) + "\n")
    os.replace(os.path.join(args.out, "manifest.tsv.tmp"), os.path.join(args.out, "manifest.tsv"))
    with open(os.path.join(args.out, "order.tsv.tmp"), "w", encoding="utf-8") as f:
        f.write("id\thalf\ttext\taccent\tvoice\tclean\tchanged\n")
        for rid, text, accent, voice, clean, changed in order_rows:
            f.write("\t".join([rid, half_of(text), text, accent, voice, clean, changed]) + "\n")
    os.replace(os.path.join(args.out, "order.tsv.tmp"), os.path.join(args.out, "order.tsv"))
    print("%d recordings, %d order pairs in %s" % (len(rows), len(order_rows), args.out))


if __name__ == "__main__":
    main()
