#!/bin/sh
# Builds what playing needs (tovi, the libraries it loads, the speech kit and the course's
# tools), builds the sample course and starts tovi on it. The tests are built by test.sh.
#   run.sh [1|2|3]      the world to play: 1 Home (the default), 2 City, 3 World
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"
LEVEL=${1:-1}
case "$LEVEL" in
    1) PROFILE=bin ;;
    2|3) PROFILE=bin$LEVEL ;;
    *) echo "usage: $0 [1|2|3]" >&2; exit 2 ;;
esac
"$ROOT/scripts/install-deps.sh"
mkdir -p "$BUILD"
LOG="$BUILD/run-build.log"
if [ ! -f "$BUILD/build.ninja" ]; then
    echo "Configuring $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$LOG" 2>&1 || { cat "$LOG"; exit 1; }
fi
echo "Building tovi, its libraries, the speech kit and the course's tools (log: $LOG)"
if ! cmake --build "$BUILD" -j "$(nproc)" --target tovi aniwrite dtdwrite >> "$LOG" 2>&1; then
    grep -E "error|Error|FAILED|undefined reference" "$LOG" | head -60
    echo "build failed (full log: $LOG)"
    exit 1
fi
"$ROOT/tools/sample-course/build.sh" "$BUILD/sample-course"
# The profile names the course's roots by drive letters, as an installed course does;
# the drive map puts them on the tree's three folders.
TOVI_DRIVES=$(cat "$BUILD/sample-course/drives")
export TOVI_DRIVES
echo "Starting tovi on the sample course (world $LEVEL)"
cd "$BUILD/sample-course/$PROFILE"
exec "$BUILD/bin/tovi"
