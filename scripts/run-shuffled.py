#!/usr/bin/env python3
"""Runs each GoogleTest program of a build folder once whole, its tests in a shuffled
order, as CTest would start it (its working folder and environment). CTest runs every
test in a process of its own; this run finds tests that pass only alone.

    run-shuffled.py BUILD_FOLDER JOBS [SEED]

SEED 0 (the default) lets each program draw its own seed; the seed of a failing run is
printed, and passing it again replays that order."""

import concurrent.futures
import json
import os
import subprocess
import sys
import time

TIMEOUT = 600


def programs(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or []
        # Tests found by gtest_discover_tests run one case each; the others (a script, a
        # program run whole) already run whole.
        if not any(arg.startswith("--gtest_filter=") for arg in command):
            continue
        # End-to-end cases run one each under an X server of their own; they start programs
        # and servers, and a whole shuffled run of them would need its own display too.
        if os.path.basename(command[0]) in ("with-xvfb.sh", "xvfb-run"):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        found.setdefault(command[0], properties)
    return found


def run(program, properties, seed):
    env = dict(os.environ)
    for item in properties.get("ENVIRONMENT") or []:
        name, _, value = item.partition("=")
        env[name] = value
    started = time.monotonic()
    try:
        done = subprocess.run([program, "--gtest_shuffle", "--gtest_random_seed=%d" % seed],
                              cwd=properties.get("WORKING_DIRECTORY"), env=env, capture_output=True,
                              text=True, errors="replace", timeout=TIMEOUT)
        output, status = done.stdout + done.stderr, done.returncode
    except subprocess.TimeoutExpired as e:
        output = (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        output += "\n(timed out after %d s)\n" % TIMEOUT
        status = -1
    return program, status, output, time.monotonic() - started


def main():
    build, jobs = sys.argv[1], int(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    found = programs(build)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(run, p, props, seed) for p, props in sorted(found.items())]
        for future in concurrent.futures.as_completed(runs):
            program, status, output, seconds = future.result()
            if status == 0:
                continue
            failed += 1
            name = os.path.basename(program)
            lines = output.splitlines()
            seeds = [l for l in lines if "Randomizing tests' orders with a seed of" in l]
            print("%s: FAILED whole and shuffled (%s, %.0f s)" % (name, seeds[0].strip() if seeds else "no seed",
                                                                  seconds))
            interesting = [l for l in lines if "FAILED" in l or "Failure" in l or "ERROR" in l]
            for line in (interesting or lines)[-40:]:
                print("    " + line)
    print("shuffled whole runs: %d programs, %d failed" % (len(found), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
