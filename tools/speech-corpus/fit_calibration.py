#!/usr/bin/env python3
"""Fits the speech kit's confidence curve on the tuning half of the corpus.

    bench_speechkit_corpus --half tune --features FEATURES [--every N]
    fit_calibration.py CORPUS FEATURES

FEATURES holds, for every recording of the tuning half, how each word of its lists fits
each utterance heard in it at every warp factor tried. The warp is chosen per list as the
kit chooses it; the curve is a logistic one over the word's distance to the free phone loop,
its phones' mean distance, and its margin over the best other word of the list (a word
alone gets a bias of its own instead); it is fitted by Newton's method on the right word
against the others. The table printed per bias shift gives the acceptance and refusal the
kit would reach; the coefficients and the shifts chosen go into speechkit/Recognizer.cpp.
The held-out half is never read.
"""
import csv
import math
import sys

MARGIN_CAP = 30.0   # margins are clipped here
DISTANCE_CLIP = 150.0
MEAN_PHONE_CLIP = 120.0
WARP_PRIOR = 2.0    # the kit's kWarpPrior
PASS = 6220         # note 11 or more


def features(fit, margin):
    """As the kit's ScoreFromFit reads them; margin None for a word alone in its list."""
    d, worst, mean, per_frame, span = fit
    alone = margin is None
    return [1.0, min(d, DISTANCE_CLIP), min(max(mean, 0.0), MEAN_PHONE_CLIP),
            0.0 if alone else min(margin, MARGIN_CAP), 1.0 if alone else 0.0]


def load(corpus, path):
    """Manifest rows of the tuning half, and fits[id][utterance][warp][word]."""
    rows = {}
    with open(corpus + "/manifest.tsv", encoding="utf-8") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            if r["half"] == "tune":
                rows[r["id"]] = r
    fits = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if p[0] != "F" or p[1] not in rows:
                continue
            rid, utt, warp, word, aligned = p[1], int(p[2]), float(p[3]), p[4], p[5] == "1"
            if aligned:
                fits.setdefault(rid, {}).setdefault(utt, {}).setdefault(warp, {})[word] = tuple(
                    float(v) for v in p[6:11])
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


def score(w, x, shift):
    z = sum(a * b for a, b in zip(w, x)) + shift
    return 10000 / (1 + math.exp(-max(-30, min(30, z))))


def evaluate(w, data, rows, shift):
    """Six-word acceptance and refusal by condition, as the kit would rank."""
    best = {}
    for x, y, rid, n, word in data:
        s = score(w, x, shift)
        key = (rid, n)
        if key not in best or s > best[key][0]:
            best[key] = (s, y)
    table = {}
    for (rid, n), (s, y) in best.items():
        cond = rows[rid]["condition"]
        t = table.setdefault(cond, [0, 0, 0, 0, 0, 0, 0, 0])
        if n == 0:
            t[0] += y == 1 and s > PASS
            t[1] += 1
        elif n == 1:
            t[2] += s <= PASS
            t[3] += 1
        elif n == 2:
            t[4] += y == 1 and s > PASS
            t[5] += 1
        else:
            t[6] += s <= PASS
            t[7] += 1
    return table


def main():
    corpus, path = sys.argv[1], sys.argv[2]
    rows, fits = load(corpus, path)
    data = samples(rows, fits, WARP_PRIOR)
    w = fit(data)
    print("fitted (bias, distance, mean phone, margin, alone):", ", ".join("%.6f" % v for v in w))
    print("six-word lists by bias shift (acceptance/refusal, %); words alone likewise:")
    report(w, data, rows)
    print("kBiasInList = bias + the shift chosen for lists; kBiasAlone = bias + alone + the")
    print("shift chosen for words alone: each the first where both beat the kit's earlier curve.")
    fillers(w, rows, fits, WARP_PRIOR)


def report(w, data, rows):
    for k in range(-10, 16):
        shift = k * 0.1
        table = evaluate(w, data, rows, shift)
        tot = [sum(t[i] for t in table.values()) for i in range(8)]
        line = "shift %+.1f: six %.1f/%.1f  alone %.1f/%.1f |" % (
            shift, 100.0 * tot[0] / max(1, tot[1]), 100.0 * tot[2] / max(1, tot[3]),
            100.0 * tot[4] / max(1, tot[5]), 100.0 * tot[6] / max(1, tot[7]))
        for cond in ["adult", "child", "pink20", "pink10", "babble20", "babble10", "quiet", "clipped"]:
            if cond in table:
                t = table[cond]
                line += " %s %.0f/%.0f" % (cond, 100.0 * t[0] / max(1, t[1]), 100.0 * t[2] / max(1, t[3]))
        print(line)


def fillers(w, rows, fits, prior):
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
            best = max(best, score(w, features(f[x], margin), 0))
        scores.append(best)
    scores.sort()
    if scores:
        q = lambda p: scores[min(len(scores) - 1, int(p * len(scores)))]
        print("fillers heard on their own: %d, best score median %.0f, 90%% %.0f, 95%% %.0f, max %.0f" % (
            len(scores), q(0.5), q(0.9), q(0.95), scores[-1]))


if __name__ == "__main__":
    main()
