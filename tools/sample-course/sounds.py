"""Sound helpers of the sample-course builder: effects synthesised by sox, teacher speech
spoken by espeak-ng, stored as MP3 by lame (speech also as WAVE where a game wants it).

sox runs in repeatable mode (-R), so noise and dither are the same on every build.
"""

import os
import subprocess
import tempfile

RATE = 22050


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def to_mp3(wav, mp3):
    # Mono 64 kbit/s without the replay-gain scan: the same bytes for the same input.
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "64", wav, mp3])


def synth(mp3, effects):
    """effects: sox arguments after 'sox -n ... out.wav', such as ["synth", "0.1", "sine", "880"]."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + effects)
        to_mp3(wav, mp3)


def mix(mp3, parts):
    """Several synthesised parts, each [delay seconds, effects], mixed into one sound."""
    with tempfile.TemporaryDirectory() as tmp:
        wavs = []
        for i, (delay, effects) in enumerate(parts):
            wav = os.path.join(tmp, "p%d.wav" % i)
            run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + effects
                + ["pad", str(delay)])
            wavs.append(wav)
        out = os.path.join(tmp, "mix.wav")
        if len(wavs) == 1:
            out = wavs[0]
        else:
            run(["sox", "-R", "-m"] + wavs + [out, "norm", "-3"])
        to_mp3(out, mp3)


def speak_wav(path, words, voice="en-gb", speed=135, pitch=60, chime=None):
    """Teacher speech as a 16-bit mono WAVE: espeak-ng in the given voice, a little slower and
    brighter than its default, as one talks to a young child; chime adds a short sox tone
    before it."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, words])
        if not chime:
            run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", path, "norm", "-2"])
            return
        wav = os.path.join(tmp, "speech.wav")
        run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", wav, "norm", "-2"])
        tone = os.path.join(tmp, "chime.wav")
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", tone] + chime)
        run(["sox", "-R", tone, wav, path])


def speak(mp3, words, voice="en-gb", speed=135, pitch=60, chime=None):
    """The teacher speech of speak_wav, stored as MP3."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "speech.wav")
        speak_wav(wav, words, voice, speed, pitch, chime)
        to_mp3(wav, mp3)
