#!/bin/sh
# Builds everything and runs every test: the normal build, the build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
#   test.sh             everything, as CI runs it
#   test.sh fuzz-one <target>  one fuzz target, as the full run runs each
#   test.sh load [dir]  the end-to-end and window tests of a build folder (default build,
#                       built first when it is) LOAD_ROUNDS times (default 3) with every
#                       core kept busy by stress-ng, as on a loaded machine; LOAD_JOBS
#                       tests at a time (default 1)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "fuzz-one" ]; then
    # One fuzz target for FUZZ_SECONDS, from the fixed seed; its verdict in <name>.result.
    f=$2
    FUZZ_SECONDS=${FUZZ_SECONDS:-20}
    FUZZ_SEED=${FUZZ_SEED:-1}
    name=$(basename "$f")
    mkdir -p "$ROOT/build-fuzz/artifacts"
    corpus="$ROOT/fuzz/corpus/${name#fuzz_}"
    work="$ROOT/build-fuzz/corpus/${name#fuzz_}"
    mkdir -p "$work"
    set -- "$work"
    [ -d "$corpus" ] && set -- "$work" "$corpus"
    verdict=FAILED
    if "$f" -seed="$FUZZ_SEED" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$ROOT/build-fuzz/artifacts/$name-" \
        "$@" > "$ROOT/build-fuzz/$name.log" 2>&1; then
        verdict=clean
    fi
    echo "$verdict" > "$ROOT/build-fuzz/$name.result"
    exit 0
fi

"$ROOT/scripts/install-deps.sh"

# The tests that wait for a real window or its pixels under a virtual X server.
WINDOW_TESTS='e2e|_sdl_'

if [ "${1:-}" = "load" ]; then
    dir=${2:-$ROOT/build}
    rounds=${LOAD_ROUNDS:-3}
    if [ "$dir" = "$ROOT/build" ]; then
        "$ROOT/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_WERROR=ON
    fi
    stress-ng --cpu 0 --quiet &
    stress=$!
    trap 'kill $stress 2>/dev/null || true' EXIT INT TERM
    failed=0
    round=1
    while [ "$round" -le "$rounds" ]; do
        echo "== window tests under load, round $round of $rounds ($(nproc) cores busy)"
        log="$dir/ctest-load-$round.log"
        if ! SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ctest --test-dir "$dir" -R "$WINDOW_TESTS" \
            -j "${LOAD_JOBS:-1}" --output-on-failure --timeout 600 > "$log" 2>&1; then
            failed=1
        fi
        grep -E "tests passed|tests failed" "$log" || true
        sed -n '/The following tests FAILED/,$p' "$log"
        round=$((round + 1))
    done
    if [ $failed -eq 0 ]; then echo "WINDOW TESTS PASSED UNDER LOAD"; else echo "WINDOW TESTS FAILED UNDER LOAD"; fi
    exit $failed
fi

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# A fixed seed makes the fuzz run a replay: the inputs it tries are those of any earlier
# run with the same seed, so a clean tree stays clean. FUZZ_SEED=0 draws a new seed.
FUZZ_SEED=${FUZZ_SEED:-1}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0

run_ctest() {
    # CTest's summary lines are the ones that say how many tests passed and failed.
    label=$1
    dir=$2
    echo "== $label"
    if ! ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 600 > "$dir/ctest.log" 2>&1; then
        status=1
    fi
    grep -E "tests passed|tests failed|The following tests FAILED|Failed|Timeout|\*\*\*Exception" "$dir/ctest.log" | grep -v "^ *[0-9]*/[0-9]* Test" || true
    sed -n '/The following tests FAILED/,$p' "$dir/ctest.log"
}

run_shuffled() {
    # Each test program once whole, its tests shuffled: CTest alone runs every test in a
    # process of its own. Like the fuzzing, a fixed seed (SHUFFLE_SEED, default 1) makes the
    # run a replay, so a clean tree stays clean; SHUFFLE_SEED=0 draws a new order.
    echo "== $1"
    python3 "$ROOT/scripts/run-shuffled.py" "$2" "$JOBS" "${SHUFFLE_SEED:-1}" || status=1
}

echo "== build (normal)"
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_WERROR=ON
run_ctest "tests (normal)" "$ROOT/build"
run_shuffled "tests whole and shuffled (normal)" "$ROOT/build"

echo "== build (address and undefined-behaviour sanitizers)"
"$ROOT/scripts/build.sh" "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTOVI_WERROR=ON -DTOVI_SANITIZE=ON -DTOVI_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest "tests (sanitizers)" "$ROOT/build-asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_shuffled "tests whole and shuffled (sanitizers)" "$ROOT/build-asan"

echo "== build (fuzz targets)"
"$ROOT/scripts/build.sh" "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_FUZZ=ON \
    -DTOVI_TESTS=OFF -DTOVI_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
echo "== fuzz (${FUZZ_SECONDS}s each, $JOBS at a time)"
rm -f "$ROOT"/build-fuzz/*.result
export FUZZ_SECONDS FUZZ_SEED
ls "$ROOT"/build-fuzz/bin/fuzz_* 2>/dev/null | xargs -P "$JOBS" -I{} "$ROOT/scripts/test.sh" fuzz-one {} || true
for f in "$ROOT"/build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    if [ "$(cat "$ROOT/build-fuzz/$name.result" 2>/dev/null)" = clean ]; then
        echo "$name: clean"
    else
        echo "$name: FAILED"
        grep -v -E "^#[0-9]+" "$ROOT/build-fuzz/$name.log" | tail -40
        status=1
    fi
done

if [ $status -eq 0 ]; then echo "ALL CHECKS PASSED"; else echo "SOME CHECKS FAILED"; fi
exit $status
