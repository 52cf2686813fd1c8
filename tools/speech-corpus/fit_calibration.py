#!/usr/bin/env python3
"""Fits the speech kit's confidence curve on the tuning half of the corpus.

    bench_speechkit_corpus --half tune --features FEATURES [--every N]
    fit_calibration.py CORPUS FEATURES [HELD_FEATURES]

FEATURES holds, for every recording of the tuning half (its words and its voices), how
each word of its lists fits each utterance heard in it at every warp factor tried. The warp
is chosen per list as the kit chooses it. The curve is a logistic one over measures the
utterance itself scales: the word's distance to the free phone loop and its phones' mean
distance, both relative to the loop's own score per frame (an unusual voice puts every
word and the loop far from the model alike), and its margin over the best other word of
the list (a word alone gets a bias of its own instead). It is fitted by Newton's method on
the right word against the others. The biases are then shifted so that note 11 sits where
the tuning half's acceptance of the right word meets its refusal of the wrong list (six
words; one word alone likewise); the coefficients go into speechkit/Recognizer.cpp.

HELD_FEATURES (bench_speechkit_corpus --half held --features), when given, is only
measured with the curve fitted here: it neither fits nor chooses anything.
"""
import csv
import math
import sys

MARGIN_CAP = 30.0   # margins are clipped here
RELATIVE_CLIP = 6.0  # relative distances beyond this are as bad as it gets
LOOP_FLOOR = 5.0    # a loop scoring better than this per frame counts as this
WARP_PRIOR = 2.0    # the kit's kWarpPrior
PASS = 6220         # note 11 or more


def features(fit, margin):
    """As the kit's ScoreFromFit reads them; margin None for a word alone in its list."""
    d, mean, loop = fit[0], fit[2], fit[5]
    scale = max(-loop, LOOP_FLOOR)
    alone = margin is None
    return [1.0, min(max(d, 0.0) / scale, RELATIVE_CLIP), min(max(mean, 0.0) / scale, RELATIVE_CLIP),
            0.0 if alone else min(margin, MARGIN_CAP), 1.0 if alone else 0.0]


def tuned_on(r):
    return r["half"] == "tune" and r.get("voice_half", "tune") == "tune"


def kind_of(r):
    if tuned_on(r):
        return "tuning"
    return "voice never tuned on" if r.get("voice_half") == "held" else "word never tuned on"


def load(corpus, path, tuning):
    """Manifest rows of one half, and fits[id][utterance][warp][word]."""
    rows = {}
    with open(corpus + "/manifest.tsv", encoding="utf-8") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            if tuned_on(r) == tuning:
                rows[r["id"]] = r
    fits = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if p[0] != "F" or p[1] not in rows:
                continue
            rid, utt, warp, word, aligned = p[1], int(p[2]), float(p[3]), p[4], p[5] == "1"
            if aligned:
                # distance, worst phone, mean phone, per frame, span, loop per frame
                fits.setdefault(rid, {}).setdefault(utt, {}).setdefault(warp, {})[word] = tuple(
                    float(v) for v in p[6:11]) + (float(p[13]),)
    return rows, fits


def lists(r):
    return [(r["right"].split("|"), r["text"]), (r["wrong"].split("|"), None),
            ([r["text"]], r["text"]), ([r["wrong_one"]], None)]


def choose_warp(by_warp, words, prior):
    """The factor whose best alignment of the list fits best per frame, 1 favoured."""
    best, chosen = None, None
    for warp, f in by_warp.items():
        present = [f[w][3] for w in words if w in f]
        if not present:
            continue
        v = max(present) - prior * abs(warp - 1.0) / 0.05
        if best is None or v > best:
            best, chosen = v, warp
    return chosen


def samples(rows, fits, prior):
    """(x, label, recording, list number, word) for every aligned word of every list."""
    out = []
    for rid, r in rows.items():
        if r["condition"] == "filler" or rid not in fits:
            continue
        utts = fits[rid]
        for n, (words, target) in enumerate(lists(r)):
            # Each utterance is heard in turn; the first with the list's word found counts,
            # and the utterance where the right word fits best stands for the answer.
            def right_fit(u):
                w = choose_warp(utts[u], words, prior)
                f = utts[u].get(w, {}) if w is not None else {}
                return f.get(r["text"], (1e9,))[0] if target else min((f[x][0] for x in f if x in words), default=1e9)
            utt = min(utts, key=right_fit)
            warp = choose_warp(utts[utt], words, prior)
            if warp is None:
                continue
            f = utts[utt][warp]
            present = [w for w in words if w in f]
            for w in present:
                others = [f[o][3] for o in present if o != w]
                margin = f[w][3] - max(others) if others else None
                out.append((features(f[w], margin), 1 if w == target else 0, rid, n, w))
    return out


def fit(data, l2=1e-3, rounds=30):
    k = len(data[0][0])
    w = [0.0] * k
    for _ in range(rounds):
        g = [0.0] * k
        h = [[0.0] * k for _ in range(k)]
        for x, y, *_ in data:
            z = sum(a * b for a, b in zip(w, x))
            p = 1 / (1 + math.exp(-max(-30, min(30, z))))
            for i in range(k):
                g[i] += (p - y) * x[i]
                for j in range(k):
                    h[i][j] += p * (1 - p) * x[i] * x[j]
        for i in range(k):
            g[i] += l2 * w[i]
            h[i][i] += l2
        # Solve h * step = g (Gauss-Jordan).
        m = [row[:] + [g[i]] for i, row in enumerate(h)]
        for c in range(k):
            piv = max(range(c, k), key=lambda r: abs(m[r][c]))
            m[c], m[piv] = m[piv], m[c]
            for r in range(k):
                if r != c and m[c][c]:
                    fct = m[r][c] / m[c][c]
                    m[r] = [a - fct * b for a, b in zip(m[r], m[c])]
        step = [m[i][k] / m[i][i] for i in range(k)]
        w = [a - b for a, b in zip(w, step)]
    return w


def score(w, x, shift, shift_alone):
    z = sum(a * b for a, b in zip(w, x)) + (shift_alone if x[4] else shift)
    return 10000 / (1 + math.exp(-max(-30, min(30, z))))


def best_of_lists(w, data, shift, shift_alone):
    """(recording, list number) -> (best score, whether the best is the right word)."""
    best = {}
    for x, y, rid, n, word in data:
        s = score(w, x, shift, shift_alone)
        key = (rid, n)
        if key not in best or s > best[key][0]:
            best[key] = (s, y)
    return best


def rates(best, rows, line, group):
    """group(row) -> [right accepted, right lists, wrong refused, wrong lists] per list size."""
    table = {}
    for (rid, n), (s, y) in best.items():
        t = table.setdefault(group(rows[rid]), [0] * 8)
        at = 0 if n < 2 else 4
        if n % 2 == 0:
            t[at] += y == 1 and s > line
            t[at + 1] += 1
        else:
            t[at + 2] += s <= line
            t[at + 3] += 1
    return table


def meeting_shift(w, data, rows, alone):
    """The shift that puts note 11 where acceptance meets refusal on the tuning half."""
    best_shift, gap = 0.0, 2.0
    for k in range(-40, 41):
        shift = k * 0.1
        best = best_of_lists(w, data, 0.0 if alone else shift, shift if alone else 0.0)
        t = rates(best, rows, PASS, lambda r: "all")["all"]
        at = 4 if alone else 0
        acc, ref = t[at] / max(1, t[at + 1]), t[at + 2] / max(1, t[at + 3])
        if abs(acc - ref) < gap:
            best_shift, gap = shift, abs(acc - ref)
    return best_shift


def report(w, data, rows, shift, shift_alone, title):
    best = best_of_lists(w, data, shift, shift_alone)
    print(title)
    for group in (lambda r: kind_of(r), lambda r: kind_of(r) + ", " + r["condition"]):
        table = rates(best, rows, PASS, group)
        for key in sorted(table):
            t = table[key]
            print("  %-40s six %5.1f / %5.1f   alone %5.1f / %5.1f   (%d)" % (
                key, 100.0 * t[0] / max(1, t[1]), 100.0 * t[2] / max(1, t[3]),
                100.0 * t[4] / max(1, t[5]), 100.0 * t[6] / max(1, t[7]), t[1]))


def fillers(w, rows, fits, prior, shift):
    """Best score of the filler heard before the answer, against the six words with it."""
    scores = []
    for rid, r in rows.items():
        if r["condition"] != "filler" or rid not in fits or len(fits[rid]) < 2:
            continue
        words = r["right"].split("|")
        f0 = fits[rid][min(fits[rid])]
        warp = choose_warp(f0, words, prior)
        if warp is None:
            continue
        f = f0[warp]
        present = [x for x in words if x in f]
        best = 0
        for x in present:
            others = [f[o][3] for o in present if o != x]
            margin = f[x][3] - max(others) if others else None
            best = max(best, score(w, features(f[x], margin), shift, shift))
        scores.append(best)
    scores.sort()
    if scores:
        q = lambda p: scores[min(len(scores) - 1, int(p * len(scores)))]
        print("fillers heard on their own: %d, best score median %.0f, 90%% %.0f, 95%% %.0f, max %.0f" % (
            len(scores), q(0.5), q(0.9), q(0.95), scores[-1]))


def main():
    corpus, path = sys.argv[1], sys.argv[2]
    rows, fits = load(corpus, path, True)
    data = samples(rows, fits, WARP_PRIOR)
    w = fit(data)
    print("fitted (bias, relative distance, relative mean phone, margin, alone):",
          ", ".join("%.6f" % v for v in w))
    shift = meeting_shift(w, data, rows, False)
    shift_alone = meeting_shift(w, data, rows, True)
    print("kBiasInList %.6f, kBiasAlone %.6f" % (w[0] + shift, w[0] + w[4] + shift_alone))
    report(w, data, rows, shift, shift_alone, "tuning half at note 11 (right accepted / wrong refused, %):")
    fillers(w, rows, fits, WARP_PRIOR, shift)
    if len(sys.argv) > 3:
        held_rows, held_fits = load(corpus, sys.argv[3], False)
        report(w, samples(held_rows, held_fits, WARP_PRIOR), held_rows, shift, shift_alone,
               "held-out half, measured only:")


if __name__ == "__main__":
    main()
