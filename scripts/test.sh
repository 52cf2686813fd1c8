#!/bin/sh
# Builds everything and runs every test: the normal build, the build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"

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
echo "== fuzz (${FUZZ_SECONDS}s each)"
for f in "$ROOT"/build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$ROOT/fuzz/corpus/${name#fuzz_}"
    work="$ROOT/build-fuzz/corpus/${name#fuzz_}"
    mkdir -p "$work"
    set -- "$work"
    [ -d "$corpus" ] && set -- "$work" "$corpus"
    mkdir -p "$ROOT/build-fuzz/artifacts"
    if "$f" -seed="$FUZZ_SEED" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$ROOT/build-fuzz/artifacts/$name-" \
        "$@" > "$ROOT/build-fuzz/$name.log" 2>&1; then
        echo "$name: clean"
    else
        echo "$name: FAILED"
        grep -v -E "^#[0-9]+" "$ROOT/build-fuzz/$name.log" | tail -40
        status=1
    fi
done

if [ $status -eq 0 ]; then echo "ALL CHECKS PASSED"; else echo "SOME CHECKS FAILED"; fi
exit $status
