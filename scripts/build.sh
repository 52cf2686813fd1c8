#!/bin/sh
# Configures (once) and builds one build folder; prints the build log only when it fails.
#   build.sh <folder> [cmake options...]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=$1
shift
mkdir -p "$DIR"
LOG="$DIR/build.log"
if [ ! -f "$DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$DIR" -G Ninja "$@" > "$LOG" 2>&1 || { cat "$LOG"; exit 1; }
else
    cmake "$DIR" "$@" > "$LOG" 2>&1 || { cat "$LOG"; exit 1; }
fi
if ! cmake --build "$DIR" -j "$(nproc)" >> "$LOG" 2>&1; then
    grep -E "error|Error|FAILED|undefined reference" "$LOG" | head -60
    echo "build failed in $DIR (full log: $LOG)"
    exit 1
fi
echo "built $DIR"
